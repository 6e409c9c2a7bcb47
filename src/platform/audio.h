// Sound played from a WAV image in memory (playsound). SDL2 audio when the machine has an output
// device; without one every call is a clean no-op that reports false. Backend: audio_sdl.cpp.
#pragma once
#include <string_view>

namespace yorv::platform {

enum SoundFlag : int {
  kSoundLoop = 1 << 0,    // repeat until another sound replaces it
  kSoundNoStop = 1 << 1,  // do not interrupt a sound that is playing (then nothing is played)
  kSoundWait = 1 << 2,    // return when the sound has finished (ignored with kSoundLoop)
};

// Plays a complete WAV image (the bytes are copied). True when it started playing.
bool PlaySoundImage(std::string_view wav, int flags);
// Stops the sound that is playing, if any, and closes the device.
void StopSound();

} // namespace yorv::platform

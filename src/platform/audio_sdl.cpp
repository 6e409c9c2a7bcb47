// playsound through SDL2 audio: one output device opened per sound in the WAV's own format,
// fed by a callback from a copy of the samples; looping wraps the read position.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/audio.h"
#include "platform/sdl_loader.h"

namespace yorv::platform {
namespace {

constexpr uint32_t kWaitStepMs = 10; // poll interval while waiting for the end of a sound

struct Player {
  SDL_AudioDeviceID dev = 0;   // 0 = none open
  std::vector<uint8_t> samples; // read by the callback under the device lock
  size_t pos = 0;               // bytes played
  bool loop = false;
  uint8_t silence = 0;
};

Player& player() {
  static Player* p = new Player; // never destroyed: the audio thread may run during exit
  return *p;
}

void feed(void* user, Uint8* out, int len) {
  Player& p = *(Player*)user;
  size_t n = (size_t)len, done = 0;
  while (done < n && !p.samples.empty()) {
    if (p.pos >= p.samples.size()) {
      if (!p.loop) break;
      p.pos = 0;
    }
    size_t take = std::min(n - done, p.samples.size() - p.pos);
    std::memcpy(out + done, p.samples.data() + p.pos, take);
    p.pos += take;
    done += take;
  }
  std::memset(out + done, p.silence, n - done);
}

// A device is only ever opened once SDL is loaded, so LoadedSdl() is safe wherever p.dev is set.
bool playing(Player& p) {
  if (!p.dev) return false;
  const SdlApi& sdl = LoadedSdl();
  sdl.LockAudioDevice(p.dev);
  bool on = p.loop || p.pos < p.samples.size();
  sdl.UnlockAudioDevice(p.dev);
  return on;
}

// SDL with its audio started and an output device, else null. SDL's audio may have been shut down
// under us (the display's SDL_Quit): forget the device then.
const SdlApi* ready() {
  const SdlApi* sdl = LoadSdl();
  if (!sdl) return nullptr;
  Player& p = player();
  if (!sdl->WasInit(SDL_INIT_AUDIO)) {
    p.dev = 0;
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  }
  return sdl->GetNumAudioDevices(0) != 0 ? sdl : nullptr;
}

} // namespace

void StopSound() {
  Player& p = player();
  if (p.dev && LoadedSdl().WasInit(SDL_INIT_AUDIO)) LoadedSdl().CloseAudioDevice(p.dev);
  p.dev = 0;
  p.samples.clear();
  p.pos = 0;
}

bool PlaySoundImage(std::string_view wav, int flags) {
  const SdlApi* sdl = wav.empty() ? nullptr : ready();
  if (!sdl) return false;
  Player& p = player();
  if ((flags & kSoundNoStop) && playing(p)) return false;
  StopSound();
  SDL_AudioSpec want;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  SDL_RWops* rw = sdl->RWFromConstMem(wav.data(), (int)wav.size());
  if (!rw || !sdl->LoadWAV_RW(rw, 1, &want, &buf, &len)) return false;
  p.samples.assign(buf, buf + len);
  sdl->FreeWAV(buf);
  p.loop = flags & kSoundLoop;
  want.callback = feed;
  want.userdata = &p;
  p.silence = SDL_AUDIO_ISSIGNED(want.format) ? 0 : 0x80;
  p.dev = sdl->OpenAudioDevice(nullptr, 0, &want, nullptr, 0); // SDL converts to the device's format
  if (!p.dev) {
    p.samples.clear();
    return false;
  }
  sdl->PauseAudioDevice(p.dev, 0);
  if ((flags & kSoundWait) && !p.loop)
    while (playing(p)) sdl->Delay(kWaitStepMs);
  return true;
}

} // namespace yorv::platform

// SDL2 opened on first use instead of linked: most runs are headless and never need it, and
// linking it makes every start pay for relocating the dozens of libraries it pulls in. SDL's
// headers still give the types and constants; its functions are called through SdlApi.
#pragma once
#include <SDL.h>

namespace yorv::platform {

// One slot per SDL function the platform layer calls, named without the SDL_ prefix.
struct SdlApi {
  decltype(&SDL_SetHint) SetHint;
  decltype(&SDL_Init) Init;
  decltype(&SDL_InitSubSystem) InitSubSystem;
  decltype(&SDL_WasInit) WasInit;
  decltype(&SDL_Quit) Quit;
  decltype(&SDL_GetError) GetError;
  decltype(&SDL_free) free;
  decltype(&SDL_Delay) Delay;
  // Display
  decltype(&SDL_CreateWindow) CreateWindow;
  decltype(&SDL_DestroyWindow) DestroyWindow;
  decltype(&SDL_SetWindowTitle) SetWindowTitle;
  decltype(&SDL_RaiseWindow) RaiseWindow;
  decltype(&SDL_SetWindowSize) SetWindowSize;
  decltype(&SDL_SetWindowPosition) SetWindowPosition;
  decltype(&SDL_SetWindowFullscreen) SetWindowFullscreen;
  decltype(&SDL_MaximizeWindow) MaximizeWindow;
  decltype(&SDL_MinimizeWindow) MinimizeWindow;
  decltype(&SDL_RestoreWindow) RestoreWindow;
  decltype(&SDL_ShowSimpleMessageBox) ShowSimpleMessageBox;
  decltype(&SDL_CreateRenderer) CreateRenderer;
  decltype(&SDL_DestroyRenderer) DestroyRenderer;
  decltype(&SDL_CreateTexture) CreateTexture;
  decltype(&SDL_DestroyTexture) DestroyTexture;
  decltype(&SDL_UpdateTexture) UpdateTexture;
  decltype(&SDL_RenderClear) RenderClear;
  decltype(&SDL_RenderCopy) RenderCopy;
  decltype(&SDL_RenderPresent) RenderPresent;
  decltype(&SDL_RegisterEvents) RegisterEvents;
  decltype(&SDL_WaitEventTimeout) WaitEventTimeout;
  decltype(&SDL_PollEvent) PollEvent;
  decltype(&SDL_PushEvent) PushEvent;
  decltype(&SDL_StartTextInput) StartTextInput;
  decltype(&SDL_GetModState) GetModState;
  decltype(&SDL_SetClipboardText) SetClipboardText;
  decltype(&SDL_GetClipboardText) GetClipboardText;
  // Audio
  decltype(&SDL_GetNumAudioDevices) GetNumAudioDevices;
  decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
  decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
  decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
  decltype(&SDL_LockAudioDevice) LockAudioDevice;
  decltype(&SDL_UnlockAudioDevice) UnlockAudioDevice;
  decltype(&SDL_RWFromConstMem) RWFromConstMem;
  decltype(&SDL_LoadWAV_RW) LoadWAV_RW;
  decltype(&SDL_FreeWAV) FreeWAV;
};

// The first call opens the library and resolves every slot (thread-safe); later calls return the
// same table. Null when the library or any of its functions is missing (said once on stderr).
const SdlApi* LoadSdl();
// The table once LoadSdl() has returned it, i.e. inside a backend that opened.
inline const SdlApi& LoadedSdl() { return *LoadSdl(); }

} // namespace yorv::platform

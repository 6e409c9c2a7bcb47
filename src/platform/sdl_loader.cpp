// Opening SDL2 and filling SdlApi from a table of symbol names.
#include "platform/sdl_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

namespace yorv::platform {
namespace {

constexpr const char* kLibrary = "libSDL2-2.0.so.0"; // the SONAME, present without the -dev files

SdlApi api; // filled once by open(); read only afterwards

struct Slot {
  const char* name;
  void* fn; // the SdlApi member that receives the symbol
};

#define SDL_SLOT(member) Slot{"SDL_" #member, &api.member}
constexpr Slot kSlots[] = {
    SDL_SLOT(SetHint),                SDL_SLOT(Init),                   SDL_SLOT(InitSubSystem),
    SDL_SLOT(WasInit),                SDL_SLOT(Quit),                   SDL_SLOT(GetError),
    SDL_SLOT(free),                   SDL_SLOT(Delay),                  SDL_SLOT(CreateWindow),
    SDL_SLOT(DestroyWindow),          SDL_SLOT(SetWindowTitle),         SDL_SLOT(RaiseWindow),
    SDL_SLOT(SetWindowSize),          SDL_SLOT(SetWindowPosition),      SDL_SLOT(SetWindowFullscreen),
    SDL_SLOT(MaximizeWindow),         SDL_SLOT(MinimizeWindow),         SDL_SLOT(RestoreWindow),
    SDL_SLOT(ShowSimpleMessageBox),   SDL_SLOT(CreateRenderer),         SDL_SLOT(DestroyRenderer),
    SDL_SLOT(CreateTexture),          SDL_SLOT(DestroyTexture),         SDL_SLOT(UpdateTexture),
    SDL_SLOT(RenderClear),            SDL_SLOT(RenderCopy),             SDL_SLOT(RenderPresent),
    SDL_SLOT(RegisterEvents),         SDL_SLOT(WaitEventTimeout),       SDL_SLOT(PollEvent),
    SDL_SLOT(PushEvent),              SDL_SLOT(StartTextInput),         SDL_SLOT(GetModState),
    SDL_SLOT(SetClipboardText),       SDL_SLOT(GetClipboardText),       SDL_SLOT(GetNumAudioDevices),
    SDL_SLOT(OpenAudioDevice),        SDL_SLOT(CloseAudioDevice),       SDL_SLOT(PauseAudioDevice),
    SDL_SLOT(LockAudioDevice),        SDL_SLOT(UnlockAudioDevice),      SDL_SLOT(RWFromConstMem),
    SDL_SLOT(LoadWAV_RW),             SDL_SLOT(FreeWAV),
};
#undef SDL_SLOT
static_assert(sizeof kSlots / sizeof kSlots[0] * sizeof(void (*)()) == sizeof(SdlApi),
              "every SdlApi member has a slot");

// The handle stays open for the life of the process: SDL's own threads (audio) may still run
// while it exits.
const SdlApi* open() {
  void* lib = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = ::dlerror();
    std::fprintf(stderr, "SDL not available: %s\n", why ? why : kLibrary);
    return nullptr;
  }
  for (const Slot& s : kSlots) {
    void* sym = ::dlsym(lib, s.name);
    if (!sym) {
      std::fprintf(stderr, "SDL not available: %s lacks %s\n", kLibrary, s.name);
      ::dlclose(lib);
      return nullptr;
    }
    std::memcpy(s.fn, &sym, sizeof sym);
  }
  return &api;
}

} // namespace

const SdlApi* LoadSdl() {
  static const SdlApi* loaded = open();
  return loaded;
}

} // namespace yorv::platform

// Opening SDL2 and filling SdlApi from a table of symbol names.
#include "platform/sdl_loader.h"

#include "platform/symbol_table.h"

namespace yorv::platform {
namespace {

constexpr const char* kLibrary = "libSDL2-2.0.so.0"; // the SONAME, present without the -dev files

SdlApi api; // filled once by the first Load; read only afterwards

// Pairs the exported name, made by stringizing the member after the SDL_ prefix (SDL_SLOT(Init)
// gives "SDL_Init"), with the address of the api member that name fills.
#define SDL_SLOT(member) SymbolSlot{"SDL_" #member, &api.member}
// Order does not matter here; each slot carries its own member address.
constexpr SymbolSlot kSlots[] = {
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
// Compares sizes, so a member added to SdlApi without a slot, or a slot without a member, stops
// the build; it counts slots and does not check which member each one names.
static_assert(sizeof kSlots / sizeof kSlots[0] * sizeof(void (*)()) == sizeof(SdlApi),
              "every SdlApi member has a slot");

} // namespace

// The local static is initialised exactly once even with concurrent callers; a failed open is
// remembered too, so later calls return null without trying again.
const SdlApi* LoadSdl() {
  static const SdlApi* loaded = OpenSymbolTable(kLibrary, kSlots, "SDL") ? &api : nullptr;
  return loaded;
}

} // namespace yorv::platform

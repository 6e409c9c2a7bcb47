// The built-in library's part of the application context (AppContext::builtins): the running
// position of setintstr, the last date box value and the encryption key. The switches these built-ins obey live with
// the runtime options (host/osvars.h: *UseNativeSprintf, *SETASCIIUNICODEMAP) and the fonts
// (gfx/fonts.h: *DONTDECUTF8), so each has one owner.
#pragma once
#include <cstdint>

#include "builtins/cipher.h"

namespace yorv::builtins {

struct BuiltinState {
  int32_t intStrPos = 0;         // setintstr running position: byte offset, starts at 0
  int32_t dateBoxValue = 0;      // dateval: date (yyyymmdd) chosen in the last date box, 0 = none
  AesKey aesKey = DefaultAesKey(); // encrypt$/decrypt$; back to the default when an application opens
};

} // namespace yorv::builtins

// The built-in library's part of the application context (AppContext::builtins): the running
// position of setintstr, the last date box value, the encryption key, the XML reader slots, the
// script file numbers, the device channels, the background copies and the profile store.
// The switches these built-ins obey live with the runtime options (host/osvars.h:
// *UseNativeSprintf, *SETASCIIUNICODEMAP) and the fonts (gfx/fonts.h: *DONTDECUTF8), so each has
// one owner.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "builtins/background_copy.h"
#include "builtins/cipher.h"
#include "builtins/device_channels.h"
#include "builtins/profile_store.h"
#include "builtins/script_files.h"
#include "builtins/xml_reader.h"

namespace yorv::builtins {

constexpr int kXmlSlots = 10;

// A parsed document. Held through a pointer that is never moved: the records view `text`.
struct XmlSlot {
  std::string text;
  XmlReader reader;
};

struct BuiltinState {
  int32_t intStrPos = 0;         // setintstr running position: byte offset, starts at 0
  int32_t dateBoxValue = 0;      // dateval: date (yyyymmdd) chosen in the last date box, 0 = none
  AesKey aesKey = DefaultAesKey(); // encrypt$/decrypt$; back to the default when an application opens
  std::string plainPassword;     // the last password scrambled in MD5 mode 1 (password.h)
  // XML readers, null when free; kept across pages, freed when an application opens.
  std::array<std::unique_ptr<XmlSlot>, kXmlSlots> xml;
  // Script files 0..9; kept across pages, closed when the interpreter is released.
  std::array<ScriptFile, kScriptFiles> files;
  ProfileStore profile; // loaded on first use, kept for the life of the process
  DeviceState devices;  // device channels; belong to the thread that runs scripts
  // fcopy's background slots; stopped at shutdown (and with the context, at the latest).
  BackgroundCopies copies;
};

} // namespace yorv::builtins

// The list of built-in families the keyword table binds.
#include "builtins/families.h"

#include <array>

namespace yorv::builtins {

std::span<const Bindings> AllFamilies() {
  static const std::array<Bindings, 19> kFamilies = {
      InterpreterBuiltins(), LibraryBuiltins(),  StringBuiltins(),     CodecBuiltins(), XmlBuiltins(),
      FileBuiltins(),        DeviceBuiltins(),   DateBuiltins(),       OsBuiltins(),    DrawBuiltins(),    ImageBuiltins(),
      StyleBuiltins(),       PageBuiltins(),     FormDataBuiltins(),   MessageBoxBuiltins(), EventBuiltins(),
      JournalBuiltins(),     PopupBuiltins(),       DbBuiltins(),
  };
  return kFamilies;
}

} // namespace yorv::builtins

// The list of built-in families the keyword table binds.
#include "builtins/families.h"

namespace yorv::builtins {

std::span<const Bindings> AllFamilies() {
  // A function-local static, built on the first call, so the returned span stays valid for the
  // whole program; the list order is the order callers receive the families in.
  static const Bindings kFamilies[] = {
      InterpreterBuiltins(), LibraryBuiltins(),  StringBuiltins(),     CodecBuiltins(), XmlBuiltins(),
      FileBuiltins(),        DeviceBuiltins(),   DateBuiltins(),       OsBuiltins(),    DrawBuiltins(),    ImageBuiltins(),
      StyleBuiltins(),       PageBuiltins(),     FormDataBuiltins(),   MessageBoxBuiltins(), EventBuiltins(),
      JournalBuiltins(),     PopupBuiltins(),     DbBuiltins(),    KeyboardBuiltins(),
  };
  return kFamilies;
}

} // namespace yorv::builtins

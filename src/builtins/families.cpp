// The list of built-in families the keyword table binds.
#include "builtins/families.h"

#include <array>

namespace yorv::builtins {

std::span<const Bindings> AllFamilies() {
  static const std::array<Bindings, 13> kFamilies = {
      InterpreterBuiltins(), LibraryBuiltins(), StringBuiltins(),   CodecBuiltins(),      XmlBuiltins(),
      FileBuiltins(),        DateBuiltins(),    OsBuiltins(),       DrawBuiltins(),       StyleBuiltins(),
      PageBuiltins(),        FormDataBuiltins(), MessageBoxBuiltins(),
  };
  return kFamilies;
}

} // namespace yorv::builtins

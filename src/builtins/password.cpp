// Password scrambling over the one-byte XOR and MD5.
#include "builtins/password.h"

#include "builtins/cipher.h"
#include "builtins/digest.h"

namespace yorv::builtins {

// Both kMd5 and kMd5NoPlain return the MD5 hex digest; only kMd5 copies plain, and only when
// remembered is non-null.
std::string ScramblePassword(PasswordMode mode, std::string_view plain, std::string* remembered) {
  if (mode == PasswordMode::kXor) return XorScramble(plain, kDefaultEncKey[0]);
  if (mode == PasswordMode::kMd5 && remembered) remembered->assign(plain);
  return Md5Hex(plain);
}

std::string UnscramblePassword(PasswordMode mode, std::string_view stored, std::string_view remembered, size_t room) {
  // XOR with the same byte twice gives back the original, so the scrambling call also undoes it.
  if (mode == PasswordMode::kXor) return XorScramble(stored, kDefaultEncKey[0]);
  if (mode == PasswordMode::kMd5 && room >= kPlainPasswordRoom) return std::string(remembered);
  return std::string(stored);
}

} // namespace yorv::builtins

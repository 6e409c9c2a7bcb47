// The scrambling of the stored logon password (config.ini's "PWD"), in the three modes of
// "*MD5ForYorvPassword". The logon check and the configuration save use it (forms/page_submit.h).
// The coders themselves: cipher.h (one-byte XOR), digest.h (MD5).
#pragma once
#include <string>
#include <string_view>

namespace yorv::builtins {

// "*MD5ForYorvPassword".
enum class PasswordMode : int {
  kXor = 0,          // scramble and unscramble are the one-byte XOR with the default key
  kMd5 = 1,          // the MD5 digest; the plain text is remembered for unscrambling
  kMd5NoPlain = 2,   // the MD5 digest; nothing is remembered
};

constexpr size_t kPlainPasswordRoom = 11; // unscrambling gives the remembered text only into this much room

// The stored form of plain. Mode kMd5 remembers plain in *remembered.
std::string ScramblePassword(PasswordMode mode, std::string_view plain, std::string* remembered);

// The plain form of stored: the XOR undone; in mode kMd5 the remembered text when room is at
// least kPlainPasswordRoom; otherwise the digest as stored.
std::string UnscramblePassword(PasswordMode mode, std::string_view stored, std::string_view remembered, size_t room);

} // namespace yorv::builtins

// String encryption of encrypt$/decrypt$ and the stored password: AES-128 in ECB mode through
// libcrypto with the text zero-padded to 32-byte multiples and carried as upper-case hex, and the
// one-byte XOR. The key state and the external yorvcrypt library belong to the built-ins.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace yorv::builtins {

constexpr size_t kAesKeyBytes = 16;
constexpr size_t kAesBlockBytes = 16;
constexpr size_t kAesPadBytes = 32; // encrypt$ pads the text with NULs to a multiple of this

enum class AesDirection { kEncrypt, kDecrypt };

struct AesKey {
  std::array<uint8_t, kAesKeyBytes> bytes{}; // the key text repeated from its start
  bool set = false;                          // false: AES leaves data as it is
};

// Makes the key from keyText repeated as often as needed (longer texts: their first 16 bytes)
// and sets it. 0 for an empty keyText, which leaves k unchanged.
int AesSetKey(AesKey& k, std::string_view keyText);

// Transforms data in place, each 16-byte block on its own (ECB). data.size() must be a multiple
// of kAesBlockBytes. Without a key data stays as it is and the result is 1; 0 when libcrypto
// fails.
int AesEcb(const AesKey& k, std::span<uint8_t> data, AesDirection dir);

// encrypt$ by AES: text padded with NULs to a multiple of kAesPadBytes, encrypted, as upper-case
// hex (5 characters give 64 digits). Without a key: the text unpadded, as hex. "" when libcrypto
// fails.
std::string AesEncryptHex(const AesKey& k, std::string_view text);

// decrypt$ by AES: hex pairs to bytes (see HexDecodePairs: a non-hex character counts as 0),
// NUL-padded to whole blocks, decrypted, and cut at the first NUL. Any text decodes; "" when
// libcrypto fails.
std::string AesDecryptHex(const AesKey& k, std::string_view hex);

// The one-byte XOR of encrypt$/decrypt$ mode 0 and the password scrambling: each byte XORed
// with keyByte (never NUL), up to the first NUL of text; a byte equal to keyByte would give a
// NUL and ends the result before it. Its own inverse on texts that contain neither.
std::string XorScramble(std::string_view text, char keyByte);

} // namespace yorv::builtins

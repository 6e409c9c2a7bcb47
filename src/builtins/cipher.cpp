// String encryption: AES-128 ECB through libcrypto's EVP interface, and the one-byte XOR.
#include "builtins/cipher.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cassert>
#include <memory>

#include "builtins/hex.h"

namespace yorv::builtins {

namespace {

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

constexpr size_t kAesPiece = size_t{1} << 30; // bytes per libcrypto call, a multiple of the block

// Rounds n up to a multiple of unit.
size_t roundUp(size_t n, size_t unit) { return (n + unit - 1) / unit * unit; }

} // namespace

int AesSetKey(AesKey& k, std::string_view keyText) {
  if (keyText.empty()) return 0;
  for (size_t i = 0; i < kAesKeyBytes; ++i) k.bytes[i] = (uint8_t)keyText[i % keyText.size()];
  k.set = true;
  return 1;
}

int AesEcb(const AesKey& k, std::span<uint8_t> data, AesDirection dir) {
  assert(data.size() % kAesBlockBytes == 0);
  if (!k.set || data.empty()) return 1;
  std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx ||
      EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, k.bytes.data(), nullptr,
                        dir == AesDirection::kEncrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
    return 0;
  // In place (libcrypto allows in == out), in pieces that an int can count.
  for (size_t at = 0; at < data.size(); at += kAesPiece) {
    int len = (int)std::min(kAesPiece, data.size() - at);
    if (EVP_CipherUpdate(ctx.get(), data.data() + at, &len, data.data() + at, len) != 1) return 0;
  }
  return 1;
}

std::string AesEncryptHex(const AesKey& k, std::string_view text) {
  if (!k.set) return HexEncode(text, HexCase::kUpper);
  std::string buf(text);
  buf.resize(roundUp(buf.size(), kAesPadBytes), '\0');
  if (!AesEcb(k, std::span((uint8_t*)buf.data(), buf.size()), AesDirection::kEncrypt)) return {};
  return HexEncode(buf, HexCase::kUpper);
}

std::string AesDecryptHex(const AesKey& k, std::string_view hex) {
  std::string buf = HexDecodePairs(hex);
  buf.resize(roundUp(buf.size(), kAesBlockBytes), '\0');
  if (!AesEcb(k, std::span((uint8_t*)buf.data(), buf.size()), AesDirection::kDecrypt)) return {};
  buf.resize(std::min(buf.find('\0'), buf.size()));
  return buf;
}

std::string XorScramble(std::string_view text, char keyByte) {
  assert(keyByte != '\0');
  std::string out;
  for (char ch : text) {
    if (ch == '\0' || ch == keyByte) break;
    out += (char)(ch ^ keyByte);
  }
  return out;
}

} // namespace yorv::builtins

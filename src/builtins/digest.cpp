// MD5 digests through libcrypto's EVP interface.
#include "builtins/digest.h"

#include <openssl/evp.h>

#include "builtins/hex.h"

namespace yorv::builtins {

void Md5CtxFree::operator()(evp_md_ctx_st* ctx) const { EVP_MD_CTX_free(ctx); }

// On failure the context is released, so a later Md5Add is ignored and Md5HexEnd returns "".
int Md5Start(Md5& m) {
  m.ctx.reset(EVP_MD_CTX_new());
  if (m.ctx && EVP_DigestInit_ex(m.ctx.get(), EVP_md5(), nullptr) == 1) return 1;
  m.ctx.reset();
  return 0;
}

void Md5Add(Md5& m, std::string_view bytes) {
  if (m.ctx) EVP_DigestUpdate(m.ctx.get(), bytes.data(), bytes.size());
}

std::string Md5HexEnd(Md5& m) {
  unsigned char sum[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  // The context is reset either way, so a second Md5HexEnd without a new Md5Start returns "".
  bool ok = m.ctx && EVP_DigestFinal_ex(m.ctx.get(), sum, &len) == 1;
  m.ctx.reset();
  return ok ? HexEncode(std::string_view((const char*)sum, len), HexCase::kLower) : std::string();
}

std::string Md5Hex(std::string_view bytes) {
  Md5 m;
  if (!Md5Start(m)) return {};
  Md5Add(m, bytes);
  return Md5HexEnd(m);
}

} // namespace yorv::builtins

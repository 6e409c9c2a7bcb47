// MD5 digests through libcrypto's EVP interface (opened on first use, platform/crypto_loader.h).
#include "builtins/digest.h"

#include "builtins/hex.h"
#include "platform/crypto_loader.h"

namespace yorv::builtins {

// A context exists only where libcrypto was opened.
void Md5CtxFree::operator()(evp_md_ctx_st* ctx) const { platform::LoadCrypto()->MD_CTX_free(ctx); }

int Md5Start(Md5& m) {
  const platform::CryptoApi* evp = platform::LoadCrypto();
  if (!evp) return 0;
  m.ctx.reset(evp->MD_CTX_new());
  if (m.ctx && evp->DigestInit_ex(m.ctx.get(), evp->md5(), nullptr) == 1) return 1;
  m.ctx.reset();
  return 0;
}

void Md5Add(Md5& m, std::string_view bytes) {
  if (m.ctx) platform::LoadCrypto()->DigestUpdate(m.ctx.get(), bytes.data(), bytes.size());
}

std::string Md5HexEnd(Md5& m) {
  unsigned char sum[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  bool ok = m.ctx && platform::LoadCrypto()->DigestFinal_ex(m.ctx.get(), sum, &len) == 1;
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

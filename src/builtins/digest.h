// MD5 digests (RFC 1321) through libcrypto, in lower-case hex as getmd5$ and the password
// scrambling give them. Streaming, so a file can be hashed a buffer at a time after a prefix.
#pragma once
#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st; // libcrypto's EVP_MD_CTX; only digest.cpp sees its header

namespace yorv::builtins {

constexpr size_t kMd5HexChars = 32;

struct Md5CtxFree {
  void operator()(evp_md_ctx_st* ctx) const;
};

// A digest in progress.
struct Md5 {
  std::unique_ptr<evp_md_ctx_st, Md5CtxFree> ctx; // null before Md5Start and after Md5HexEnd
};

// Starts a digest; 0 when libcrypto offers no MD5 (a FIPS-only configuration) or no memory.
int Md5Start(Md5& m);

// Adds bytes; ignored when m is not started.
void Md5Add(Md5& m, std::string_view bytes);

// Ends the digest: kMd5HexChars lower-case hex digits, or "" when m was not started.
std::string Md5HexEnd(Md5& m);

// The digest of bytes in one call ("" gives d41d8cd98f00b204e9800998ecf8427e); "" on failure.
std::string Md5Hex(std::string_view bytes);

} // namespace yorv::builtins

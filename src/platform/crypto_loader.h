// libcrypto opened at the first digest or cipher instead of linked: dynamic linking of its
// thousands of symbols would cost every start, also of a script that never hashes a byte, more
// than the rest of start-up together. Its headers still give the types; the functions are called
// through CryptoApi.
#pragma once
#include <openssl/evp.h>

namespace yorv::platform {

// One slot per libcrypto function the runtime calls, named without the EVP_ prefix.
struct CryptoApi {
  decltype(&EVP_MD_CTX_new) MD_CTX_new;
  decltype(&EVP_MD_CTX_free) MD_CTX_free;
  decltype(&EVP_md5) md5;
  decltype(&EVP_DigestInit_ex) DigestInit_ex;
  decltype(&EVP_DigestUpdate) DigestUpdate;
  decltype(&EVP_DigestFinal_ex) DigestFinal_ex;
  decltype(&EVP_CIPHER_CTX_new) CIPHER_CTX_new;
  decltype(&EVP_CIPHER_CTX_free) CIPHER_CTX_free;
  decltype(&EVP_CIPHER_CTX_set_padding) CIPHER_CTX_set_padding;
  decltype(&EVP_aes_128_ecb) aes_128_ecb;
  decltype(&EVP_CipherInit_ex) CipherInit_ex;
  decltype(&EVP_CipherUpdate) CipherUpdate;
};

// The functions, opened once; null when libcrypto or one of them is missing (said once on
// standard error): digests and ciphers then fail as they do when libcrypto refuses them.
const CryptoApi* LoadCrypto();

} // namespace yorv::platform

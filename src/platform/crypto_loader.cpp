// Opening libcrypto and filling CryptoApi from a table of symbol names.
#include "platform/crypto_loader.h"

#include "platform/symbol_table.h"

namespace yorv::platform {
namespace {

constexpr const char* kLibrary = "libcrypto.so.3"; // the SONAME, present without the -dev files

CryptoApi api; // filled once by the first Load; read only afterwards

#define CRYPTO_SLOT(member) SymbolSlot{"EVP_" #member, &api.member}
constexpr SymbolSlot kSlots[] = {
    CRYPTO_SLOT(MD_CTX_new),     CRYPTO_SLOT(MD_CTX_free),     CRYPTO_SLOT(md5),
    CRYPTO_SLOT(DigestInit_ex),  CRYPTO_SLOT(DigestUpdate),    CRYPTO_SLOT(DigestFinal_ex),
    CRYPTO_SLOT(CIPHER_CTX_new), CRYPTO_SLOT(CIPHER_CTX_free), CRYPTO_SLOT(CIPHER_CTX_set_padding),
    CRYPTO_SLOT(aes_128_ecb),    CRYPTO_SLOT(CipherInit_ex),   CRYPTO_SLOT(CipherUpdate),
};
#undef CRYPTO_SLOT
static_assert(sizeof kSlots / sizeof kSlots[0] * sizeof(void (*)()) == sizeof(CryptoApi),
              "every CryptoApi member has a slot");

} // namespace

const CryptoApi* LoadCrypto() {
  static const CryptoApi* loaded = OpenSymbolTable(kLibrary, kSlots, "libcrypto") ? &api : nullptr;
  return loaded;
}

} // namespace yorv::platform

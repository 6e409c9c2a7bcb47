// Encoding, digest and encryption built-ins bound to their keyword rows: encode, decode,
// getmd5$, setenckey, encrypt$ and decrypt$. The coders are in base64.h, quoted_printable.h,
// urlcode.h, digest.h and cipher.h; here are the arguments, the buffers they fill, the key and
// the optional yorvcrypt library.
#include <algorithm>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "builtins/base64.h"
#include "builtins/cipher.h"
#include "builtins/digest.h"
#include "builtins/families.h"
#include "builtins/hex.h"
#include "builtins/quoted_printable.h"
#include "builtins/strings.h"
#include "builtins/unicode.h"
#include "builtins/urlcode.h"
#include "bundle/bundle_file.h"
#include "gfx/fonts.h"
#include "host/context.h"
#include "platform/file.h"
#include "script/errors.h"

namespace yorv::builtins {

namespace {

using script::ParamBlock;
using script::SetResult;
using script::Text;

enum class Coding : int32_t { kBase64 = 1, kQuotedPrintable = 2, kUrl = 3, kShape = 4 };
enum class DigestOf : int32_t { kBundleFile = 0, kHostFile = 1, kText = 2 };
enum class Cipher : int32_t { kXor = 0, kAes = 1, kLibrary = 2 };

// The first `length` bytes of a binary String (zeros included), or its text for a length of 0.
std::string_view bytesOf(AppContext& c, Text& t, int32_t length) {
  return length <= 0 ? t.view() : BinaryBytes(c.interp, t).substr(0, (size_t)length);
}

// Mode 4: the text as 16-bit units (at most the shaper's 2048), shaped (gfx/fonts.h), back as
// UTF-8 into the destination; the shaper's result.
int32_t shape(AppContext& c, std::string_view in, Text& destination) {
  std::vector<uint16_t> units = DecodeText(in, c.fonts.decodeUtf8, c.osvars.asciiMap, gfx::kShapeUnits);
  int shaped = gfx::ShapeText(c, units);
  std::string out;
  for (uint16_t u : units) AppendUtf8(out, u, SIZE_MAX);
  FillBuffer(c, destination, out); // error 20 without a buffer
  return shaped;
}

// encode source, destination, mode [, length]: the source's bytes coded into the destination.
int32_t encode(AppContext& c, ParamBlock& p) {
  std::string_view in = bytesOf(c, p.Val(0).text, p.Int(3));
  std::string out;
  switch ((Coding)p.Int(2)) {
    case Coding::kBase64: out = Base64Encode(in); break;
    case Coding::kQuotedPrintable: out = QpEncode(in); break;
    case Coding::kUrl: out = UrlEncode(in); break;
    case Coding::kShape: return shape(c, in, p.Val(1).text);
    default: return 0;
  }
  return FillBuffer(c, p.Val(1).text, out);
}

// decode source, destination, mode: the source decoded into the destination; URL decoding
// decodes the source in place too. Strict Base64: a character outside its alphabet gives 0.
int32_t decode(AppContext& c, ParamBlock& p) {
  Text& source = p.Val(0).text;
  std::string out;
  switch ((Coding)p.Int(2)) {
    case Coding::kBase64:
      if (!Base64Decode(source.view(), out)) return 0;
      break;
    case Coding::kQuotedPrintable: out = QpDecode(source.view()); break;
    case Coding::kUrl:
      out = UrlDecode(source.view());
      if (!script::AssignText(c.interp, source, out)) return 0;
      break;
    default: return 0;
  }
  return FillBuffer(c, p.Val(1).text, out);
}

// getmd5$ name-or-text [, mode, prefix, binary, length]: the MD5 of the prefix and then the
// file or the text, in lower-case hex. The bytes of a binary variable (a length above 0 and
// below its capacity) stand for the text. -1, the argument left as the result, for a file that
// does not open; 0 for another mode.
int32_t getMd5(AppContext& c, ParamBlock& p) {
  std::string_view subject = p.Str(0);
  auto mode = (DigestOf)p.Int(1);
  Md5 md5;
  if (mode != DigestOf::kBundleFile && mode != DigestOf::kHostFile && mode != DigestOf::kText) return 0;
  if (!Md5Start(md5)) return -1;
  if (p.Given(2)) Md5Add(md5, p.Str(2));
  char piece[4096];
  if (mode == DigestOf::kBundleFile) {
    int h = bundle::BundleFileOpen(c.bundle, subject, bundle::kModeExisting, 0);
    if (h < 0) return -1;
    for (size_t n; (n = bundle::BundleFileRead(c.bundle, h, piece, sizeof piece)) > 0;) Md5Add(md5, {piece, n});
    bundle::BundleFileClose(c.bundle, h);
  } else if (mode == DigestOf::kHostFile) {
    platform::File f = platform::FileOpen(platform::DevicePath(subject), platform::kFileRead);
    if (!f.IsOpen()) return -1;
    long n;
    while ((n = f.Read(piece, sizeof piece)) > 0) Md5Add(md5, {piece, (size_t)n});
    if (n < 0) return -1;
  } else if (int32_t length = p.Int(4); p.Given(3) && length > 0 && length < p.Val(3).text.cap) {
    Md5Add(md5, bytesOf(c, p.Val(3).text, length));
  } else {
    Md5Add(md5, subject);
  }
  std::string hex = Md5HexEnd(md5);
  return hex.empty() ? -1 : SetResult(c, p, hex);
}

// The yorvcrypt library's entry point of that name, or null.
template <typename Fn>
Fn libraryEntry(const AppContext& c, const char* name) {
  return c.libs.crypt.IsOpen() ? reinterpret_cast<Fn>(c.libs.crypt.Symbol(name)) : nullptr;
}
using SetKeyFn = int (*)(const char* key, int length);
using TransformFn = int (*)(unsigned char* buffer, int length);

// setenckey key [, mode]: mode 1 sets the AES key (an empty key: the default one), mode 2 hands
// the key to the library when it takes keys, else as mode 1.
int32_t setEncKey(AppContext& c, ParamBlock& p) {
  std::string_view key = p.Str(0);
  auto mode = (Cipher)p.Int(1);
  if (mode == Cipher::kLibrary)
    if (auto setKey = libraryEntry<SetKeyFn>(c, "SetEncKey")) return setKey(key.data(), (int)key.size()), 0;
  if (mode == Cipher::kAes || mode == Cipher::kLibrary) AesSetKey(c.builtins.aesKey, key.empty() ? kDefaultEncKey : key);
  return 0;
}

// The library's transform of buffer in place; false when the buffer is too long for it.
bool libraryTransform(TransformFn fn, std::string& buffer) {
  if (buffer.size() > (size_t)INT32_MAX) return false;
  fn(reinterpret_cast<unsigned char*>(buffer.data()), (int)buffer.size());
  return true;
}

// encrypt$ / decrypt$ text [, mode]: the one-byte XOR (its own inverse), or AES over upper-case
// hex (mode 2: the library's Encrypt or Decrypt when it has one), decrypted up to the first NUL.
int32_t crypt(AppContext& c, ParamBlock& p, AesDirection dir) {
  std::string_view text = p.Str(0);
  bool encrypting = dir == AesDirection::kEncrypt;
  switch ((Cipher)p.Int(1)) {
    case Cipher::kXor: return SetResult(c, p, XorScramble(text, kDefaultEncKey[0]));
    case Cipher::kLibrary:
      if (auto fn = libraryEntry<TransformFn>(c, encrypting ? "Encrypt" : "Decrypt")) {
        std::string buf = encrypting ? PaddedForEncryption(text) : BytesForDecryption(text);
        if (!libraryTransform(fn, buf)) return 0;
        if (encrypting) return SetResult(c, p, HexEncode(buf, HexCase::kUpper));
        CutAtNul(buf);
        return SetResult(c, p, buf);
      }
      [[fallthrough]];
    case Cipher::kAes:
      return SetResult(c, p, encrypting ? AesEncryptHex(c.builtins.aesKey, text) : AesDecryptHex(c.builtins.aesKey, text));
  }
  return SetResult(c, p, text);
}

int32_t encrypt(AppContext& c, ParamBlock& p) { return crypt(c, p, AesDirection::kEncrypt); }
int32_t decrypt(AppContext& c, ParamBlock& p) { return crypt(c, p, AesDirection::kDecrypt); }

constexpr script::BuiltinBinding kBindings[] = {
    {"decode", decode},     {"decrypt$", decrypt}, {"encode", encode},
    {"encrypt$", encrypt},  {"getmd5$", getMd5},   {"setenckey", setEncKey},
};

} // namespace

Bindings CodecBuiltins() { return kBindings; }

} // namespace yorv::builtins

// The tokeniser: reads plain text, pre-tokenised text and the text of compiled images one token at
// a time, straight from the script buffer; statements are compiled (code.h) by reading them through
// it too. Also PutBack, SkipLine and the character classes. Buffers and their loading are in
// source.h; the keyword table in keywords.h.
//
// Pre-tokenised encoding. Multi-byte operands are big-endian; a unit's first byte decides:
//
//   0x00-0x7F  1 byte     plain character, read by the plain-text rules
//
//   0x80-0x9F  2 bytes    keyword, no operand
//              +---------------------+-----------+
//              | 100x iiii (id >> 8) | id & 0xFF |
//              +---------------------+-----------+
//
//   0xC0-0xDF  6 bytes    keyword with a stored operand (jump target, -1 = none)
//              +---------------------+-----------+-----------------------+
//              | 110x iiii (id >> 8) | id & 0xFF | operand (int32, BE)   |
//              +---------------------+-----------+-----------------------+
//
//   0xA0-0xBF  6 + n      name with a stored operand (variable slot, routine or object index)
//   0xE0-0xFF  bytes      type STRVAR when (b & 0x0F) is 5 or 6, else VARIABLE
//              +----+-----------+-----------------------+----------------+
//              | b  | n (uint8) | operand (int32, BE)   | n bytes of name|
//              +----+-----------+-----------------------+----------------+
//
// Skipping steps 1 byte for 0x00-0x7F, 2 for 0x80-0x9F and 6 for the rest, so a name's text is
// stepped over as plain bytes. Keyword ids above 309 raise error 116; id 150 (dbgcmd) is a
// position marker whose string operand becomes the position text and is never returned.
//
// Stored keyword operands, as this interpreter reads them (offsets from the text base):
//   if / elseif / else      the next elseif, else or endif keyword of the same block
//   for / while             the matching next / wend keyword
//   sub, function*, class   the closing endsub / endfunction / endclass keyword
//   return                  the routine's closing keyword
//   goto                    the statement after the label
// A target outside the text, or one that does not hold the expected keyword, is not followed:
// the interpreter scans instead.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace yorv::script {

struct InterpState;
enum TokenType : int {
  kTokNone = 0,      // GetToken stopped: quit or page change requested
  kTokEol = 1,       // LF, CR, ':' or ';', or a ' comment (skipped to its line end)
  kTokDelimiter = 2, // one operator character
  kTokQuote = 3,     // string literal; the text is the decoded contents
  kTokNumber = 4,    // numeric literal; hex and base-2 already in decimal
  kTokFinished = 6,  // end of the text (keyword id 10)
  kTokVariable = 7,  // name not ending in '$'
  kTokStrVar = 8,    // name ending in '$'
  kTokCommand = 10,  // keyword; id and row set
  kTokLabel = 11,    // name starting with '`'
};

constexpr int kTokenBufferSize = 1024; // token text buffer; 1016 usable
constexpr int kLiteralMax = 1016;      // string literal characters kept
constexpr int kNameMax = 1015;         // name and number characters before error 68
constexpr int kPositionTextMax = 246;  // characters kept from a position marker
constexpr int kBufferPadding = 288;    // zero bytes after every script buffer (see source.h)

// Character classes (ASCII; high bytes are token codes).
enum CharClass : uint8_t {
  kChTerminator = 1 << 0, // NUL tab LF CR space : ;  - end names and numbers
  kChOperator = 1 << 1,   // ! % & ' ( ) * + , - / < = > \ ^ |
  kChNameStart = 1 << 2,  // letters _ # @ ` ~ { }
  kChDigit = 1 << 3,
  kChHexDigit = 1 << 4,   // 0-9 a-f A-F
};

constexpr std::array<uint8_t, 256> MakeCharClasses() {
  std::array<uint8_t, 256> t{};
  for (unsigned char ch : std::string_view("\0\t\n\r :;", 7)) t[ch] |= kChTerminator;
  for (unsigned char ch : std::string_view("!%&'()*+,-/<=>\\^|")) t[ch] |= kChOperator;
  for (int ch = 'a'; ch <= 'z'; ++ch) t[ch] |= kChNameStart;
  for (int ch = 'A'; ch <= 'Z'; ++ch) t[ch] |= kChNameStart;
  for (unsigned char ch : std::string_view("_#@`~{}")) t[ch] |= kChNameStart;
  for (int ch = '0'; ch <= '9'; ++ch) t[ch] |= kChDigit | kChHexDigit;
  for (int ch = 'a'; ch <= 'f'; ++ch) t[ch] |= kChHexDigit;
  for (int ch = 'A'; ch <= 'F'; ++ch) t[ch] |= kChHexDigit;
  return t;
}
inline constexpr std::array<uint8_t, 256> kCharClass = MakeCharClasses();

// Reads the next token into the token fields and returns its type; 0 when the quit flag or a
// pending page load stops all reading. Errors 68, 116, 28 and 74 are raised from here.
// Past blanks (spaces and tabs), as the tokeniser skips them; for looking at the next character
// in place.
inline const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

int GetToken(InterpState& st);
// The next GetToken reads the current token again.
void PutBack(InterpState& st);
// A position marker met at `at` (its literal): read at once when the debugger hook listens (while
// executing) or when the text is not the loaded script's (execcode text goes away), else only
// when someone asks (PositionText), as most are never needed.
void NoteMarker(InterpState& st, const char* at);
// Steps unit by unit to the next LF and past it (or to the end of the text).
void SkipLine(InterpState& st);
// The text of the last position marker read ("" when none). Markers are read lazily: the text is
// taken from the script when asked for.
const char* PositionText(InterpState& st);

// Makes the token fields stale, for code that moves the program pointer itself.
void InvalidateToken(InterpState& st);
// Empties the token cache (the script buffer goes away or is replaced).
void ForgetTokens(InterpState& st);

// Name hash shared by the variable tables: for each character add its lower-case code, then
// multiply by 597485621, with 32-bit wrap-around.
uint32_t NameHash(std::string_view name);

// Reads a big-endian int32 (stored operands).
inline int32_t ReadBE32(const unsigned char* p) {
  return (int32_t)((uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]);
}

// Bytes of the coded unit starting with b, as skipping counts them.
inline int UnitLength(unsigned char b) { return b < 0x80 ? 1 : (b < 0xA0 ? 2 : 6); }

} // namespace yorv::script

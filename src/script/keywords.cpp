// The keyword table (306 rows, sorted by name) and its derived maps. The table is the single
// source of truth: the id map, the first-letter index and the length masks used to reject names
// quickly are computed from it at compile time. Handlers are filled in by the built-in families.
#include "script/keywords.h"

#include <cassert>

namespace yorv::script {

namespace {

// Each row gives the name, the coded id, the KeywordKind bits, the argument signature and the
// handler, which is null in every row here. Synonyms share an id: atof and strtofloat both use 31,
// atol and strtoint both use 30. The array has exactly kKeywordRows elements. An extra initializer
// will not compile. A missing one leaves a trailing row with an empty name, and the sortedness
// check below rejects that row, so the row count and kKeywordRows cannot drift apart.
constexpr std::array<KeywordRow, kKeywordRows> kTable = {{
    {"abs", 196, 18, "n", nullptr},
    {"addrof", 156, 2, "o", nullptr},
    {"and", 298, 8, "", nullptr},
    {"andb", 251, 2, "ii", nullptr},
    {"animimage", 276, 2, "biiiiii iiiii,1,1,0,0,0", nullptr},
    {"asc", 80, 2, "s", nullptr},
    {"atan", 198, 18, "n", nullptr},
    {"atof", 31, 18, "s d,0", nullptr},
    {"atol", 30, 2, "s", nullptr},
    {"authsuccess", 120, 2, " s,0", nullptr},
    {"break", 69, 8, "", nullptr},
    {"byref", 282, 8, "", nullptr},
    {"byvar", 283, 8, "", nullptr},
    {"calcval", 144, 18, "", nullptr},
    {"call", 11, 40, "", nullptr},
    {"calllibfunc", 88, 10, "", nullptr},
    {"calllibfuncpas", 274, 10, "", nullptr},
    {"chkdate", 164, 2, "i", nullptr},
    {"chr$", 81, 3, "i", nullptr},
    {"class", 168, 40, "", nullptr},
    {"closeapp", 290, 2, "i", nullptr},
    {"closegalaxy", 307, 2, "", nullptr},
    {"cls", 266, 2, "", nullptr},
    {"concat", 105, 2, "vs", nullptr},
    {"confirm", 117, 2, "", nullptr},
    {"continue", 184, 8, "", nullptr},
    {"copyimage", 221, 2, "bb ii,-1,-1", nullptr},
    {"cos", 23, 18, "n", nullptr},
    {"crashing", 218, 2, "bb ii,0,0", nullptr},
    {"createobject", 183, 2, "ss s,0", nullptr},
    {"curfld$", 40, 3, "", nullptr},
    {"date", 21, 2, "", nullptr},
    {"dateadd", 98, 2, "ii i,0", nullptr},
    {"datediff", 97, 2, "ii i,0", nullptr},
    {"dateval", 138, 2, "", nullptr},
    {"dayofweek", 99, 2, "i", nullptr},
    {"db_error$", 111, 3, "", nullptr},
    {"db_exec", 110, 2, "si w,-1", nullptr},
    {"db_rowsmod", 151, 2, " w,0", nullptr},
    {"db_rsarray", 152, 2, "sai iiiwi,0,255,0,-1,0", nullptr},
    {"db_rsclose", 113, 2, "w", nullptr},
    {"db_rsfetch", 112, 2, "wsi", nullptr},
    {"db_rsfldcount", 71, 2, "w", nullptr},
    {"db_rsfldname$", 73, 3, "wi", nullptr},
    {"db_rsfldtype", 261, 2, "wi i,0", nullptr},
    {"db_rsfldval$", 74, 3, "wi", nullptr},
    {"db_rsiseof", 72, 2, "w", nullptr},
    {"db_rsmovenext", 115, 2, "w", nullptr},
    {"db_setoption", 247, 2, "si w,-1", nullptr},
    {"db_showgrid", 63, 2, "ss siiwii,0,0,0,-1,0,0", nullptr},
    {"db_showlut", 64, 2, "s siiiiiiiwii,0,0,0,0,0,1,0,1,-1,0,0", nullptr},
    {"dbgcmd", 150, 8, "", nullptr},
    {"decode", 27, 2, "hhi", nullptr},
    {"decrypt$", 162, 3, "s i,0", nullptr},
    {"devclose", 83, 2, "is", nullptr},
    {"deverror$", 109, 3, "", nullptr},
    {"devopen", 82, 2, "iss", nullptr},
    {"devread", 85, 2, "ixs i,0", nullptr},
    {"devwrite", 84, 2, "ivs i,0", nullptr},
    {"dim", 16, 8, "", nullptr},
    {"dimf", 229, 8, "", nullptr},
    {"dimi", 228, 8, "", nullptr},
    {"dimo", 231, 8, "", nullptr},
    {"dims", 230, 8, "", nullptr},
    {"drawellipse", 158, 2, "iiiikk iiiiki,0,360,0,0,0,0", nullptr},
    {"drawline", 90, 2, "iiiiik", nullptr},
    {"drawrect", 91, 2, "iiiiiikk", nullptr},
    {"else", 67, 40, "", nullptr},
    {"elseif", 121, 40, "", nullptr},
    {"encode", 26, 2, "hhi i,0", nullptr},
    {"encrypt$", 161, 3, "s i,0", nullptr},
    {"end", 13, 8, "", nullptr},
    {"endclass", 169, 8, "", nullptr},
    {"endfunction", 239, 8, "", nullptr},
    {"endif", 68, 8, "", nullptr},
    {"endsub", 70, 8, "", nullptr},
    {"execcode", 148, 2, "s", nullptr},
    {"exit", 116, 8, " i,0", nullptr},
    {"exitfor", 29, 8, "", nullptr},
    {"exp", 284, 18, "n", nullptr},
    {"extern", 278, 8, "", nullptr},
    {"externpas", 279, 8, "", nullptr},
    {"fattr$", 214, 3, "si", nullptr},
    {"fclose", 79, 2, "i", nullptr},
    {"fcopy", 149, 2, "sisi si,0,0", nullptr},
    {"fdelete", 58, 2, "is i,0", nullptr},
    {"feof", 78, 2, "i", nullptr},
    {"fillrect", 92, 2, "iiiik kiiii,0,0,0,0,0", nullptr},
    {"find", 38, 2, "ss iii,0,0,0", nullptr},
    {"flist", 135, 2, "asi ii,0,1", nullptr},
    {"fmkdir", 108, 2, "si i,0", nullptr},
    {"fopen", 75, 2, "sii vi,0,0", nullptr},
    {"for", 5, 40, "", nullptr},
    {"format$", 36, 3, "ln", nullptr},
    {"fprint", 59, 8, "", nullptr},
    {"fread$", 76, 3, "i di,0,0", nullptr},
    {"freadbin$", 186, 3, "i di,0,1", nullptr},
    {"freadbin2", 280, 2, "ia ii,0,0", nullptr},
    {"freadln$", 132, 3, "i di,0,0", nullptr},
    {"freadln2", 295, 2, "ia i,0", nullptr},
    {"frename", 122, 2, "ssi i,0", nullptr},
    {"frmdir", 114, 2, "si i,0", nullptr},
    {"fseek", 267, 2, "ii i,1", nullptr},
    {"fsize", 52, 2, "i", nullptr},
    {"ftell", 268, 2, "i", nullptr},
    {"ftoa$", 134, 3, "n i,0", nullptr},
    {"function", 2, 40, "", nullptr},
    {"functionf", 255, 40, "", nullptr},
    {"functioni", 256, 40, "", nullptr},
    {"functiono", 257, 40, "", nullptr},
    {"functions", 258, 40, "", nullptr},
    {"fwrite", 77, 2, "is i,0", nullptr},
    {"fwritebin", 187, 2, "is i,0", nullptr},
    {"fwritebin2", 286, 2, "ia ii,0,0", nullptr},
    {"gberrno", 167, 2, "", nullptr},
    {"gberror$", 166, 3, "", nullptr},
    {"getapplist$", 291, 3, "", nullptr},
    {"getappontop", 292, 2, "", nullptr},
    {"getch$", 264, 3, " i,0", nullptr},
    {"getfldcount", 126, 2, "", nullptr},
    {"getfldname$", 128, 3, "i iid,-1,-1,0", nullptr},
    {"getfldtype", 127, 2, "i", nullptr},
    {"getfldval$", 129, 3, "i", nullptr},
    {"getfldval2$", 42, 3, "s", nullptr},
    {"getformdata", 212, 2, "x", nullptr},
    {"getimage", 209, 2, "aiiii iiski,1,1,0,0,-1", nullptr},
    {"getimage2", 193, 2, "as iiiiiiiiik,0,0,1,1,-1,0,0,0,0,0", nullptr},
    {"getimagefile", 288, 2, "as iiiikai,0,0,0,0,0,0,0", nullptr},
    {"getimagesize", 285, 2, "sdd", nullptr},
    {"getintstr", 106, 2, "hi ii,0,0", nullptr},
    {"getkey", 44, 2, " i,0", nullptr},
    {"getlabeltype", 272, 2, "s", nullptr},
    {"getlutstr$", 102, 3, "", nullptr},
    {"getmd5$", 124, 3, "l ishi,2,0,0,0", nullptr},
    {"getmenuid", 249, 2, "", nullptr},
    {"getmessage", 244, 2, "dvvs i,0", nullptr},
    {"getmousex", 46, 2, " i,0", nullptr},
    {"getmousey", 47, 2, " i,0", nullptr},
    {"getnotifydata", 281, 2, "", nullptr},
    {"getnotifysrc", 246, 2, "", nullptr},
    {"getosvar$", 188, 3, "s", nullptr},
    {"getpiximage", 232, 2, "bii i,-1", nullptr},
    {"getscreen", 277, 2, "aii iii,-1,0,0", nullptr},
    {"getscrlval", 146, 2, "dddd", nullptr},
    {"gettextheight", 199, 2, "sii ii,0,0", nullptr},
    {"gettextwidth", 190, 2, "sii", nullptr},
    {"getticks", 24, 2, "", nullptr},
    {"getusrid$", 101, 3, "", nullptr},
    {"getvartype", 271, 10, "", nullptr},
    {"getxres", 191, 2, " i,0", nullptr},
    {"getyres", 192, 2, " i,0", nullptr},
    {"goto", 8, 40, "", nullptr},
    {"gotoxy", 265, 2, " ii,-1,-1", nullptr},
    {"gridselected$", 125, 3, "", nullptr},
    {"hidegalaxy", 306, 2, "", nullptr},
    {"hidekeyboard", 203, 2, "", nullptr},
    {"hidemenu", 207, 2, "", nullptr},
    {"httpdnld", 53, 2, "sssi isihhi,0,0,0,0,0,0", nullptr},
    {"httpdnldabort", 294, 2, "iii", nullptr},
    {"httpdnldtable", 54, 2, "sss is,0,0", nullptr},
    {"httpupld", 205, 2, "ssssvi ish,0,0,0", nullptr},
    {"httpupldtable", 206, 2, "sssssv", nullptr},
    {"if", 66, 40, "", nullptr},
    {"iff", 3, 8, "", nullptr},
    {"input$", 263, 3, " is,0,0", nullptr},
    {"int", 25, 2, "n", nullptr},
    {"jload", 222, 2, "s", nullptr},
    {"jplay", 223, 2, "", nullptr},
    {"jrec", 224, 2, "", nullptr},
    {"jsave", 225, 2, "s", nullptr},
    {"jstate", 226, 2, "", nullptr},
    {"jstop", 227, 2, "", nullptr},
    {"keyboardstate", 204, 2, "", nullptr},
    {"keyhandled", 45, 2, "i i,-1", nullptr},
    {"lcase$", 56, 3, "l", nullptr},
    {"left$", 140, 3, "li", nullptr},
    {"len", 32, 2, "s", nullptr},
    {"loadapp", 157, 2, "s iiiiiisshi,0,0,0,0,0,1,0,0,0,0", nullptr},
    {"loadarray", 240, 2, "gs iv,0,0", nullptr},
    {"loadblobfile", 215, 2, "sia ii,0,0", nullptr},
    {"loadcss", 270, 2, "s", nullptr},
    {"loadedpage$", 43, 3, "", nullptr},
    {"loadfont", 296, 2, "si sivi,0,-1,0,0", nullptr},
    {"loadgalaxy", 304, 2, "si siiiiis,0,1,0,0,1,0,0", nullptr},
    {"loadicon", 153, 2, "sii", nullptr},
    {"loadkeyboard", 201, 2, "s i,0", nullptr},
    {"loadlib", 86, 2, "s", nullptr},
    {"loadmenu", 248, 2, "s iisi,6,0,0,0", nullptr},
    {"loadurl", 95, 4, "s s,0", nullptr},
    {"log", 28, 18, "n", nullptr},
    {"log10", 189, 18, "n", nullptr},
    {"ltrim$", 33, 3, "l", nullptr},
    {"lutselected$", 123, 3, "", nullptr},
    {"lutselname$", 145, 3, "", nullptr},
    {"matcharray", 301, 2, "gsc i,0", nullptr},
    {"mid$", 37, 3, "li i,-1", nullptr},
    {"midb$", 20, 3, "hii", nullptr},
    {"mousehandled", 48, 2, "i", nullptr},
    {"msgbox", 14, 10, "s isiiiiss,0,0,0,0,0,0,0,0", nullptr},
    {"msglistener", 243, 2, "s", nullptr},
    {"next", 6, 8, "", nullptr},
    {"notb", 254, 2, "i", nullptr},
    {"option", 234, 2, "i i,0", nullptr},
    {"or", 299, 8, "", nullptr},
    {"orb", 252, 2, "ii", nullptr},
    {"os_exec", 57, 2, "s siidx,0,0,0,0,0", nullptr},
    {"paint", 49, 2, " iiii,-1,-1,-1,-1", nullptr},
    {"peekevent", 293, 2, "i dddi,0,0,0,0", nullptr},
    {"ping", 172, 2, "si", nullptr},
    {"playsound", 238, 2, "iivi", nullptr},
    {"pow", 200, 18, "nn", nullptr},
    {"powerenum$", 173, 3, "l", nullptr},
    {"powerfunc", 174, 2, "si", nullptr},
    {"pprint", 19, 8, "", nullptr},
    {"print", 1, 8, "", nullptr},
    {"putimage", 210, 2, "biiii ik,-1,0", nullptr},
    {"putimage2", 194, 2, "bii iiiikiiiiii,0,1,-1,0,0,0,0,0,0,-1,-1", nullptr},
    {"puttiles", 219, 2, "bc iiiikii,0,0,0,0,0,0,0", nullptr},
    {"rand", 160, 2, "", nullptr},
    {"readprofile", 302, 2, "sa i,0", nullptr},
    {"recordsound", 154, 2, "is iiii,0,0,0,0", nullptr},
    {"redim", 185, 8, "", nullptr},
    {"rem", 15, 8, "", nullptr},
    {"repl$", 136, 3, "lss i,0", nullptr},
    {"replace", 61, 2, "hss i,0", nullptr},
    {"request$", 131, 3, "s", nullptr},
    {"return", 12, 40, "", nullptr},
    {"right$", 141, 3, "li", nullptr},
    {"round", 89, 18, "n", nullptr},
    {"roundrect", 155, 2, "iiiikkii kikkik,0,0,0,0,0,0", nullptr},
    {"rtrim$", 34, 3, "l", nullptr},
    {"saveblobfile", 216, 2, "sivi", nullptr},
    {"saveimage", 262, 2, "bs iiii,0,0,1,80", nullptr},
    {"sendgalaxy", 308, 2, "ii s,0", nullptr},
    {"sendmessage", 245, 2, "ss vi,0,0", nullptr},
    {"setautopaint", 159, 2, "i", nullptr},
    {"setdim", 211, 2, "gi iii,0,0,0", nullptr},
    {"setenckey", 163, 2, "s i,0", nullptr},
    {"seterrhandler", 165, 2, "s", nullptr},
    {"setfldval", 41, 2, "ss", nullptr},
    {"setfocus", 100, 2, "s", nullptr},
    {"setformdata", 213, 2, "s", nullptr},
    {"setformres", 242, 2, "ii", nullptr},
    {"setintstr", 107, 2, "hii i,0", nullptr},
    {"setlutstr", 103, 2, "s", nullptr},
    {"setosvar", 237, 2, "ss", nullptr},
    {"setpixel", 93, 2, "iik", nullptr},
    {"setpiximage", 233, 2, "biii i,-1", nullptr},
    {"setscrlval", 147, 2, "ii", nullptr},
    {"setscrlwidth", 171, 2, "i", nullptr},
    {"setstyle", 269, 2, "ii", nullptr},
    {"settimer", 18, 2, "i s,0", nullptr},
    {"shl", 235, 2, "ii", nullptr},
    {"showcalc", 142, 2, "ns ii,-1,-1", nullptr},
    {"showcursor", 182, 2, "i", nullptr},
    {"showdate", 137, 2, "i iiiii,-1,-1,3,0,0", nullptr},
    {"showgalaxy", 305, 2, "", nullptr},
    {"showkeyboard", 202, 2, "", nullptr},
    {"showmenu", 250, 4, " iiii,0,-1,-1,0", nullptr},
    {"showscroll", 170, 2, "i", nullptr},
    {"shr", 236, 2, "ii", nullptr},
    {"sin", 65, 18, "n", nullptr},
    {"sleep", 217, 2, "i", nullptr},
    {"sortarray", 300, 2, "g ig,0,0", nullptr},
    {"space$", 39, 3, "i", nullptr},
    {"split", 60, 2, "ass s,0", nullptr},
    {"sqrt", 195, 18, "n", nullptr},
    {"startthread", 62, 2, "s s,0", nullptr},
    {"step", 50, 8, "", nullptr},
    {"strexpand", 208, 2, "g i,0", nullptr},
    {"strtofloat", 31, 18, "s d,0", nullptr},
    {"strtoint", 30, 2, "s", nullptr},
    {"sub", 104, 40, "", nullptr},
    {"submit", 96, 4, "", nullptr},
    {"switchapp", 289, 2, "i", nullptr},
    {"sync", 51, 2, "ii", nullptr},
    {"syncstatus$", 133, 3, "", nullptr},
    {"tan", 197, 18, "n", nullptr},
    {"textout", 94, 2, "iisik iiiiii,0,0,0,0,0,0", nullptr},
    {"textoutclip", 241, 241, "iisik iii,0,0,-1", nullptr},
    {"then", 4, 8, "", nullptr},
    {"time", 22, 2, "", nullptr},
    {"to", 7, 8, "", nullptr},
    {"tounicode", 259, 2, "js", nullptr},
    {"toutf16", 275, 2, "xs", nullptr},
    {"toutf8$", 260, 3, "g i,0", nullptr},
    {"transimage", 220, 2, "bi igiiiici,-1,0,0,0,0,0,0,0", nullptr},
    {"trim$", 35, 3, "l", nullptr},
    {"ubound", 130, 2, "g i,0", nullptr},
    {"ucase$", 55, 3, "l", nullptr},
    {"unloadfont", 297, 2, "i", nullptr},
    {"unloadlib", 87, 2, "i", nullptr},
    {"update", 17, 2, "", nullptr},
    {"wend", 119, 8, "", nullptr},
    {"while", 118, 40, "", nullptr},
    {"windowontop", 273, 2, "", nullptr},
    {"writeprofile", 303, 2, "ss ii,0,1", nullptr},
    {"xmlclose", 177, 2, "i", nullptr},
    {"xmlfetch", 179, 2, "i si,0,0", nullptr},
    {"xmlgotofirst", 178, 2, "i", nullptr},
    {"xmlparse", 175, 2, "s", nullptr},
    {"xmlparsefile", 176, 2, "si", nullptr},
    {"xmlstrip", 287, 2, "a", nullptr},
    {"xorb", 253, 2, "ii", nullptr},
    {"xpath$", 180, 3, "i", nullptr},
    {"xvalue$", 181, 3, "i", nullptr},
}};

// ASCII-only lowering. Bytes outside 'A'..'Z', including '$', '_', digits and bytes with the high
// bit set, pass through unchanged, so lookups fold case for letters only.
constexpr char lower(char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch + 32) : ch; }

// Checked at compile time. Names must be non-empty and at most 19 characters, start with 'a'..'z',
// contain no upper-case letter, and be strictly increasing in byte order. Strictly increasing also
// rules out duplicate names.
constexpr bool sortedAndLowerCase() {
  for (size_t i = 0; i < kTable.size(); ++i) {
    const auto& n = kTable[i].name;
    // The 19-character limit keeps 1u << size inside a 32-bit mask and the name inside the 20-byte
    // key buffer of LookupKeywordRow. The a-z first letter keeps the index into the per-letter
    // arrays within 0..25.
    if (n.empty() || n.size() > 19 || n[0] < 'a' || n[0] > 'z') return false;
    for (char ch : n)
      if (ch != lower(ch)) return false;
    // Uses string_view's byte comparison, the same ordering that compare() gives in the binary
    // search, so the search relies on exactly the order checked here.
    if (i > 0 && !(kTable[i - 1].name < n)) return false;
  }
  return true;
}
static_assert(sortedAndLowerCase(), "keyword rows must be lower case and sorted by name");

// Ids must lie in 1..kKeywordIdMax. This keeps every id a valid index into the 320-slot id map,
// and it keeps 0 free to serve as LookupKeyword's "not found" result.
constexpr bool idsInRange() {
  for (const auto& r : kTable)
    if (r.id <= 0 || r.id > kKeywordIdMax) return false;
  return true;
}
static_assert(idsInRange());

// First-letter index: rows of letter L are [kFirst[L], kFirst[L + 1]); entry 26 is the end mark.
constexpr std::array<int16_t, 27> makeFirst() {
  // Rows are sorted, so a single forward pass finds, for each letter, the first row whose name
  // does not begin with an earlier letter. A letter with no rows, such as 'q' or 'z', gets the
  // same start as the next letter, which leaves its range empty.
  std::array<int16_t, 27> first{};
  int row = 0;
  for (int letter = 0; letter < 26; ++letter) {
    while (row < kKeywordRows && kTable[row].name[0] < 'a' + letter) ++row;
    first[letter] = (int16_t)row;
  }
  // The end mark lets letter 25 use kFirst[letter + 1] just like the other letters do. With no 'z'
  // rows, kFirst[25] also equals 306.
  first[26] = kKeywordRows;
  return first;
}
constexpr auto kFirst = makeFirst();

// Per letter, bit n set when some row of that letter has n characters: most variable names
// are rejected by this test alone.
constexpr std::array<uint32_t, 26> makeLengths() {
  // Bit n of masks[L] is set when some row starting with letter L has exactly n characters. For
  // example, 'p' has rows of lengths 3, 4, 5, 6, 8, 9 and 10 but none of length 2, so the name
  // "px" is rejected without any search.
  std::array<uint32_t, 26> masks{};
  for (const auto& r : kTable) masks[r.name[0] - 'a'] |= 1u << r.name.size();
  return masks;
}
constexpr auto kLengths = makeLengths();

// id -> row; for synonyms the later row wins. -1 = no row.
constexpr std::array<int16_t, kKeywordIdSlots> makeById() {
  // Every slot starts at -1. Rows are then written in table order, so when two rows share an id,
  // the one later in name order overwrites the earlier. Slots above kKeywordIdMax (310..319) are
  // never written and stay -1.
  std::array<int16_t, kKeywordIdSlots> map{};
  for (auto& m : map) m = -1;
  for (int i = 0; i < kKeywordRows; ++i) map[kTable[i].id] = (int16_t)i;
  return map;
}
constexpr auto kById = makeById();

// These compile-time checks tie the id map to specific rows. In particular, id 31 must resolve to
// strtofloat rather than atof, which confirms the later-row-wins rule.
static_assert(kById[kIdPrint] >= 0 && kTable[kById[kIdPrint]].name == "print");
static_assert(kTable[kById[kIdAtof]].name == "strtofloat"); // the later synonym
static_assert(kTable[kById[kIdGbError]].name == "gberror$");

} // namespace

// Returns a reference to the constexpr table itself. Callers compute row indexes by pointer
// difference from its data(), as RowReadsOnly does.
const std::array<KeywordRow, kKeywordRows>& KeywordTable() { return kTable; }

// Ids outside 0..319 and ids that no row uses both return null. This includes ids in the range
// 310..319.
const KeywordRow* KeywordById(int id) {
  if (id < 0 || id >= kKeywordIdSlots || kById[id] < 0) return nullptr;
  return &kTable[kById[id]];
}

// Lookup runs through three filters in order: a cheap rejection by length and first letter, then
// case folding into a stack buffer, then a binary search limited to that letter's rows. Names
// longer than 19 characters are rejected first, which guarantees both the mask shift and the
// 20-byte key stay in bounds.
const KeywordRow* LookupKeywordRow(std::string_view name) {
  if (name.empty() || name.size() > 19) return nullptr;
  // A first byte that is not a letter gives an out-of-range letter and is rejected. This covers
  // digits, '#' and '_', as well as high-bit bytes, which come out negative when char is signed.
  int letter = lower(name[0]) - 'a';
  // This bit test is the quick rejection that most variable names stop at. For example, "px" is
  // rejected here without any search.
  if (letter < 0 || letter >= 26 || !(kLengths[letter] & (1u << name.size()))) return nullptr;
  char key[20];
  // The key is folded the same way the table names were checked, so "PRINT" and "Print" both
  // become "print" before the comparison.
  for (size_t i = 0; i < name.size(); ++i) key[i] = lower(name[i]);
  std::string_view k(key, name.size());
  // The range is the half-open [kFirst[L], kFirst[L + 1]). For a letter with no rows, lo equals hi
  // and the loop never runs.
  int lo = kFirst[letter], hi = kFirst[letter + 1]; // binary search inside the letter's rows
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    // compare() is negative when the row's name sorts before the key, so the search moves to the
    // upper half. For example, searching for "print" from the row "pow" moves lo past "pow".
    int cmp = kTable[mid].name.compare(k);
    if (cmp == 0) return &kTable[mid];
    if (cmp < 0) lo = mid + 1;
    else hi = mid;
  }
  return nullptr;
}

// A miss returns 0. Because idsInRange requires every real id to be greater than 0, a result of 0
// cannot be confused with a found keyword.
int LookupKeyword(std::string_view name) {
  const KeywordRow* r = LookupKeywordRow(name);
  return r ? r->id : 0;
}

bool RowReadsOnly(const KeywordRow* row) {
  // The flag array is built on the first call, and function-local static initialisation in C++
  // runs only once, even with concurrent callers. Each listed name is resolved through the normal
  // lookup, and a listed name that has no row is skipped without error.
  static const std::array<bool, kKeywordRows> kReads = [] {
    static constexpr std::string_view kNames[] = {"asc",  "chr$",   "find",   "format$", "fwrite", "lcase$", "left$",
                                                  "len",  "mid$",   "right$", "space$",  "trim$",  "ucase$"};
    std::array<bool, kKeywordRows> reads{};
    for (std::string_view name : kNames)
      if (const KeywordRow* r = LookupKeywordRow(name)) reads[(size_t)(r - KeywordTable().data())] = true;
    return reads;
  }();
  // A null row, for example the result of a failed lookup passed straight in, answers false rather
  // than indexing the array.
  if (!row) return false;
  // Callers must pass a pointer into KeywordTable(), such as one returned by LookupKeywordRow or
  // KeywordById. A copied row would produce a meaningless offset, and this check catches that only
  // in builds where assert is active.
  assert(row >= KeywordTable().data() && row < KeywordTable().data() + kKeywordRows);
  return kReads[(size_t)(row - KeywordTable().data())];
}

} // namespace yorv::script

// The build step's encoder: plain YBasic source into pre-tokenised text or a compiled script
// image, as the interpreter reads them (tokens.h for the coded units, program.h for the image).
// The source is read with the interpreter's own label scan and tokeniser, and the stored jump
// targets are the interpreter's own forward scans, taken once at build time.
#pragma once
#include <string>
#include <string_view>

namespace yorv::script {

struct InterpState;
struct EncodeOptions {
  bool image = false;    // header, library table and label table before the text
  bool slots = false;    // name tokens carry variable slots (images only: implies image)
  bool scramble = false; // image text XOR-ed with the key, or the whole text file scrambled
  bool lines = true;     // a position marker before every line with a statement (error reports
                         // and the debugger name lines)
  std::string file;      // the name position markers give ("file$$line")
};

struct EncodeFailure {
  int number = 0; // interpreter error number of the label scan
  int line = 0;   // 1-based line of the source where it was raised
};

// Encodes source with the interpreter state of c, which is reset before and after (globals and
// other subsystems are left alone). Returns 1 with out set, or 0 with why set and out untouched.
int EncodeScript(InterpState& st, std::string_view source, const EncodeOptions& o, std::string& out,
                 EncodeFailure& why);

} // namespace yorv::script

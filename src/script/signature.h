// Built-in signatures and what a call needs of its row. A signature has one letter per argument
// (the letters are listed in params.h); a space starts the optional ones and a comma their
// defaults: "s iiii,0,0,1,80" is one required string and four optional integers. The rows'
// signatures are parsed once, with the bodies the family tables bind to them.
#pragma once
#include <cstdint>
#include <string_view>

#include "script/keywords.h"
#include "script/params.h"

namespace yorv::script {

// A signature split into its letters, the count of required ones and a default per position.
struct Signature {
  char letters[kMaxArgs + 1] = {};
  int count = 0;
  int required = 0;
  int32_t defaults[kMaxArgs] = {};
};

// Parses sig; fatal on a malformed default list (these are faults of the table, not of scripts).
Signature ParseSignature(std::string_view sig);

// What a call needs of its row, gathered once on first use (interpreter start-up): the signature
// parsed, the body bound by the family tables, and the row's properties.
struct RowCall {
  Signature sig;
  BuiltinFn fn = nullptr;
  bool readsOnly = false; // RowReadsOnly
  bool refused = false;   // refused in a sandbox
  bool intrinsic = false; // IsIntrinsic: evaluated by CallIntrinsic, without a body
  uint32_t temps = 0;     // bit k: letter k is 's', read into a temporary of the parameter block
};
const RowCall& RowCallOf(const KeywordRow& row);

} // namespace yorv::script

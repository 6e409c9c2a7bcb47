// Script buffers and their sources. URLs need the download routine of the transfer layer, which
// this build does not have yet, so only bundle names load.
#include "script/source.h"

#include "bundle/bundle_file.h"
#include "host/context.h"
#include "host/log.h"
#include "script/tokens.h"

namespace yorv::script {

std::string PadText(std::string_view text) {
  std::string b;
  b.reserve(text.size() + kBufferPadding);
  b.append(text);
  b.append(kBufferPadding, '\0');
  return b;
}

const char* EmptyText() {
  static const char zeros[kBufferPadding] = {};
  return zeros;
}

void XorWithKey(std::string& data) {
  for (size_t i = 0; i < data.size(); ++i) data[i] = (char)((unsigned char)data[i] ^ kScrambleKey[i & 3]);
}

bool DescrambleFile(std::string& data) {
  if (data.empty() || data[0] != 0) return false;
  if (data.size() >= 4 && (uint8_t)data[3] == 0xFE && (uint8_t)data[2] == 0xFF &&
      ((uint8_t)data[1] == 0xFE || (uint8_t)data[1] == 0xFF))
    return false; // a compiled image whose magic ends in a zero byte, not a scrambled file
  XorWithKey(data);
  data[0] = ' ';
  return true;
}

std::string ScrambleFile(std::string_view text) {
  std::string data(text);
  XorWithKey(data);
  if (!data.empty()) data[0] = 0;
  return data;
}

int LoadScriptSource(AppContext& c, std::string_view name, std::string& out) {
  if (name.empty() || name[0] != '!') {
    LogPrintf("Yorv: cannot fetch script %s (no HTTP transfers in this build)\n", std::string(name).c_str());
    return 0;
  }
  while (!name.empty() && name[0] == '!') name.remove_prefix(1);
  std::string data;
  if (name.empty() || bundle::BundleReadWhole(c.bundle, name, data) == 0) return 0;
  DescrambleFile(data);
  out = std::move(data);
  return 1;
}

bool LooksPreTokenised(std::string_view bytes) {
  bool literal = false;
  for (size_t i = 0; i < bytes.size();) {
    unsigned char ch = (unsigned char)bytes[i];
    if (literal) {
      if (ch == '\\') ++i;
      else if (ch == '"') literal = false;
      ++i;
      continue;
    }
    if (ch >= 0x80) return true;
    if (ch == '"') literal = true;
    if (ch == '\'') {
      while (i < bytes.size() && bytes[i] != '\n') ++i;
      continue;
    }
    ++i;
  }
  return false;
}

} // namespace yorv::script

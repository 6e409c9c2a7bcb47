// Codec throughput: LZARI pack and unpack of 1 MB of table-like text, Base64 both ways over
// 10 MB, MD5 over 100 MB, the XML reader over a 1 MB sync reply. One line per measurement, best
// of three runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "builtins/base64.h"
#include "builtins/digest.h"
#include "builtins/lzari.h"
#include "builtins/xml_reader.h"

namespace {

using namespace yorv::builtins;
using Clock = std::chrono::steady_clock;

constexpr size_t kMB = 1 << 20;

// Seconds of the fastest of three calls of fn.
template <typename Fn>
double best(Fn fn) {
  double t = 1e9;
  for (int i = 0; i < 3; ++i) {
    auto start = Clock::now();
    fn();
    t = std::min(t, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return t;
}

// Lines of a sync table dump: repeated words and field shapes, varying numbers.
std::string tableText(size_t n) {
  std::mt19937 rng(11);
  const char* items[] = {"Widget", "Bolt M6", "Nut M6", "Washer", "Bracket", "Hinge", "Screw 4x30"};
  const char* places[] = {"Berlin", "Lyon", "Leeds", "Porto", "Graz"};
  std::string s;
  char line[160];
  while (s.size() < n) {
    std::snprintf(line, sizeof line, "%u\t%s\t%s\t%u\t%u.%02u\t2013%02u%02u\r\n", (unsigned)(rng() % 100000),
                  items[rng() % 7], places[rng() % 5], (unsigned)(rng() % 500), (unsigned)(rng() % 1000),
                  (unsigned)(rng() % 100), (unsigned)(rng() % 12 + 1), (unsigned)(rng() % 28 + 1));
    s += line;
  }
  s.resize(n);
  return s;
}

// A sync reply of table rows as XML: attributes, text-only fields, now and then CDATA.
std::string xmlReply(size_t n) {
  std::mt19937 rng(7);
  std::string s = "<?xml version=\"1.0\"?>\n<reply status=\"ok\">\n";
  char row[256];
  for (unsigned id = 1; s.size() < n; ++id) {
    std::snprintf(row, sizeof row,
                  "  <row id=\"%u\" rev=\"%u\"><item>Bolt M%u</item><qty>%u</qty><price>%u.%02u</price>"
                  "<note>%s</note></row>\n",
                  id, (unsigned)(rng() % 9), (unsigned)(rng() % 12), (unsigned)(rng() % 500), (unsigned)(rng() % 1000),
                  (unsigned)(rng() % 100), rng() % 8 ? "in stock" : "<![CDATA[<b>back</b> & later]]>");
    s += row;
  }
  return s + "</reply>\n";
}

void report(const char* what, size_t bytes, double seconds) {
  std::printf("%s: %.1f ms (%.1f MB/s)\n", what, seconds * 1e3, bytes / (double)kMB / seconds);
}

} // namespace

int main() {
  std::string text = tableText(kMB);
  std::string packed, unpacked;
  double pack = best([&] { packed = LzariEncode(text); });
  double unpack = best([&] { LzariDecode(packed, text.size(), unpacked); });
  if (unpacked != text) {
    std::fprintf(stderr, "lzari: round trip failed\n");
    return 1;
  }
  report("lzari pack 1 MB text", text.size(), pack);
  report("lzari unpack 1 MB text", text.size(), unpack);
  std::printf("lzari packed size: %zu bytes (%.1f%%)\n", packed.size(), 100.0 * packed.size() / text.size());

  std::string bytes(10 * kMB, '\0');
  std::mt19937 rng(5);
  for (char& ch : bytes) ch = (char)rng();
  std::string b64, back;
  report("base64 encode 10 MB", bytes.size(), best([&] { b64 = Base64Encode(bytes); }));
  report("base64 decode 10 MB", bytes.size(), best([&] { Base64Decode(b64, back); }));
  if (back != bytes) {
    std::fprintf(stderr, "base64: round trip failed\n");
    return 1;
  }

  std::string big(100 * kMB, '\0');
  for (size_t i = 0; i < big.size(); i += bytes.size()) big.replace(i, bytes.size(), bytes);
  std::string sum;
  report("md5 100 MB", big.size(), best([&] { sum = Md5Hex(big); }));
  std::printf("md5 of the 100 MB: %s\n", sum.c_str());

  std::string reply = xmlReply(kMB);
  XmlReader reader;
  report("xml parse 1 MB reply", reply.size(), best([&] { reader = XmlParse(reply); }));
  size_t rows = 0;
  report("xml fetch every \\reply\\row\\id", reply.size(), best([&] {
           reader.next = 0;
           for (rows = 0; XmlFetch(reader, "\\reply\\row\\id", true); ++rows) {}
         }));
  std::printf("xml records: %zu, rows: %zu\n", reader.records.size(), rows);
  return 0;
}

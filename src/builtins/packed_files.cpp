// EncodeNV and DecodeNV: whole files read, coded in memory and written back as one new version.
#include "builtins/packed_files.h"

#include <string>

#include "builtins/whole_file.h"
#include "builtins/yz_format.h"
#include "bundle/bundle_file.h"
#include "host/context.h"
#include "host/log.h"
#include "platform/file.h"

namespace yorv::builtins {

namespace {

// A file of the bundle or of the host, as the coders name it.
struct Place {
  std::string_view name;
  bool inBundle;
};

bool samePlace(const Place& a, const Place& b) { return a.inBundle == b.inBundle && a.name == b.name; }

// data as the new content of p, replacing the old one in one step.
bool writeWhole(AppContext& c, const Place& p, std::string_view data) {
  if (p.inBundle) return bundle::BundleWriteWhole(c.bundle, p.name, data, 0) == 1;
  std::string error;
  return platform::WriteOutputFile(platform::DevicePath(p.name), data, error);
}

void httpLog(std::string_view a, std::string_view b, std::string_view c = {}) {
  HttpLog(std::string(a) + std::string(b) + std::string(c));
}

} // namespace

int EncodeNV(AppContext& c, std::string_view source, bool sourceInBundle, std::string_view destination,
             bool destinationInBundle) {
  Place from{source, sourceInBundle}, to{destination, destinationInBundle};
  if (samePlace(from, to)) return 1;
  std::string data, packed;
  if (!ReadWholeFile(c.bundle, source, sourceInBundle, data)) {
    httpLog(sourceInBundle ? "EncodeNV: unable to open source file " : "EncodeNV: unable to open source file", source);
    return 0;
  }
  if (data.empty()) {
    httpLog("EncodeNV: source file ", source, " size is zero \n");
    return 0;
  }
  if (!YzPack(source, data, packed) || !writeWhole(c, to, packed)) {
    httpLog("EncodeNV: unable to open dest file ", destination);
    return 0;
  }
  return 1;
}

int DecodeNV(AppContext& c, std::string_view source, bool sourceInBundle, std::string_view destination,
             bool destinationInBundle) {
  Place from{source, sourceInBundle}, to{destination, destinationInBundle};
  if (samePlace(from, to)) return 1;
  std::string data, plain;
  if (!ReadWholeFile(c.bundle, source, sourceInBundle, data)) {
    httpLog("DecodeNV: unable to open source file", source, "\n");
    return 0;
  }
  if (data.empty()) httpLog("DecodeNV: File", source, " is empty\n");
  int packed = YzUnpack(data, plain);
  if (packed < 0) {
    httpLog("DecodeNV: damaged packed file ", source, "\n");
    return 0;
  }
  if (!writeWhole(c, to, packed ? plain : data)) {
    httpLog("DecodeNV: unable to open dest file", destination, "\n");
    return 0;
  }
  return 1;
}

} // namespace yorv::builtins

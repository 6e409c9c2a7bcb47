// EncodeNV and DecodeNV: whole files read, coded in memory and written back as one new version.
#include "builtins/packed_files.h"

#include <cstdio>
#include <string>

#include "builtins/script_events.h"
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

constexpr int kSyncStepDownload = 4; // the parameter of event 30 while a download is unpacked

// "\nDecoding %d K" on the sync's display, for a packed file of size bytes.
void showDecoding(const DecodeProgress* progress, uint32_t size) {
  if (!progress || !progress->show) return;
  char text[48];
  std::snprintf(text, sizeof text, "\nDecoding %u K", (unsigned)((size + 1023ull) / 1024));
  progress->show(progress->owner, text);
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
             bool destinationInBundle, const DecodeProgress* progress) {
  Place from{source, sourceInBundle}, to{destination, destinationInBundle};
  if (samePlace(from, to)) return 1;
  std::string data, plain;
  if (!ReadWholeFile(c.bundle, source, sourceInBundle, data)) {
    httpLog("DecodeNV: unable to open source file", source, "\n");
    return 0;
  }
  bool notify = !data.empty() && c.osvars.needSyncNotifications;
  if (data.empty()) httpLog("DecodeNV: File", source, " is empty\n");
  if (notify) PostScriptEvent({kEventSyncStep, kSyncStepDownload, "Download-Copy", ""});
  YzHeader h;
  if (YzReadHeader(data, h) > 0) showDecoding(progress, h.size);
  LzariPieces pieces{kDecodePiece, progress ? progress->owner : nullptr, progress ? progress->step : nullptr};
  int packed = YzUnpack(data, plain, pieces);
  if (packed < 0) {
    httpLog("DecodeNV: damaged packed file ", source, "\n");
    return 0;
  }
  if (!writeWhole(c, to, packed ? plain : data)) {
    httpLog("DecodeNV: unable to open dest file", destination, "\n");
    return 0;
  }
  if (notify) PostScriptEvent({kEventSyncStep, kSyncStepDownload, "", "Done"});
  return 1;
}

} // namespace yorv::builtins

// Image files by the names scripts and controls give: the bundle, the device, the host.
#include "bundle/bundle_file.h"
#include "gfx/fonts.h"
#include "gfx/image.h"
#include "host/context.h"
#include "platform/file.h"

namespace yorv::gfx {

bool ReadImageFile(AppContext& c, std::string_view& name, std::string& data, std::string& error) {
  bool found;
  // With a leading '!' the rest names a file in the open bundle. An empty read counts as not
  // found.
  if (name.starts_with('!')) {
    name.remove_prefix(1);
    found = c.bundle.open && bundle::BundleReadWhole(c.bundle, name, data) > 0;
  } else if (name.starts_with('@')) {
    name.remove_prefix(1);
    // With a leading '@' the rest names a file at the program's path.
    found = platform::ReadFile(platform::ProgramFilePath(name), data);
  } else {
    found = ReadFontResource(c, name, data);
  }
  // The prefix has been removed from the caller's view by now, so the message shows the bare name.
  if (!found) error = "image file not found: " + std::string(name);
  return found;
}

bool LoadImageFile(AppContext& c, std::string_view name, Image& out, std::string& error) {
  std::string data;
  if (!ReadImageFile(c, name, data, error)) return false;
  return DecodeImageNamed(name, std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()), out, error);
}

} // namespace yorv::gfx

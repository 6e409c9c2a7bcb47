// JPEG decoding into the surface against djpeg writing the same image. The picture is a 640 x 480
// photo-like pattern (smooth gradients, edges and noise) encoded at quality 85 into a scratch file.
//   image_bench            milliseconds per decode + draw in this process, and djpeg writing the
//                          same file to /dev/null as a process, with its start alone (best of 15
//                          each; wall times on a busy machine vary: compare instruction counts)
//   image_bench --count F  one decode + draw of file F without timing, for instruction counts:
//                          compare `valgrind --tool=callgrind image_bench --count F` with
//                          `valgrind --tool=callgrind djpeg -outfile /dev/null F`
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/image.h"
#include "platform/file.h"
#include "platform/image_codec.h"

namespace {

using namespace yorv;
using Clock = std::chrono::steady_clock;

constexpr int kW = 640, kH = 480, kRuns = 15;

std::string samplePicture() {
  std::vector<uint16_t> px((size_t)kW * kH);
  uint32_t seed = 12345;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      seed = seed * 1103515245 + 12345;
      int noise = (int)(seed >> 27) - 16;
      int r = std::clamp((int)(128 + 100 * std::sin(x / 50.0)) + noise, 0, 255);
      int g = std::clamp(y * 255 / kH + noise, 0, 255);
      int b = ((x / 40 + y / 40) % 2) ? 200 : 40;
      px[(size_t)y * kW + x] = (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
    }
  std::string jpeg, error;
  if (!platform::EncodeJpeg(px.data(), kW, kH, 85, jpeg, error)) std::fprintf(stderr, "%s\n", error.c_str());
  return jpeg;
}

bool decodeAndDraw(const std::string& file, std::vector<uint16_t>& frame) {
  gfx::Image img;
  std::string error;
  if (!gfx::DecodeImage(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()), img, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  gfx::Surface s{frame.data(), kW, kH, kW, kH, 16};
  gfx::DrawImage(s, img, 0, 0);
  return true;
}

template <typename Fn>
double bestMs(Fn fn) {
  double best = 1e9;
  for (int i = 0; i < kRuns; ++i) {
    auto start = Clock::now();
    fn();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

} // namespace

int main(int argc, char** argv) {
  std::vector<uint16_t> frame((size_t)kW * kH);
  if (argc == 3 && std::strcmp(argv[1], "--count") == 0) {
    std::string data;
    if (!platform::ReadFile(argv[2], data)) return 1;
    return decodeAndDraw(data, frame) ? 0 : 1;
  }
  const std::string jpeg = samplePicture();
  const std::string path = "/tmp/yorv_image_bench.jpg";
  std::string error;
  if (!platform::WriteOutputFile(path, jpeg, error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  std::printf("%dx%d JPEG, %zu bytes: %s\n", kW, kH, jpeg.size(), path.c_str());
  double ours = bestMs([&] { decodeAndDraw(jpeg, frame); });
  std::printf("decode + draw into the surface: %.2f ms\n", ours);
  if (std::system("djpeg -version >/dev/null 2>&1") != 0) {
    std::printf("djpeg not found (package libjpeg-turbo-progs)\n");
    return 0;
  }
  const std::string djpeg = "djpeg -outfile /dev/null " + path;
  double start = bestMs([] { (void)!std::system("djpeg -version >/dev/null 2>&1"); });
  double theirs = bestMs([&] { (void)!std::system(djpeg.c_str()); });
  std::printf("djpeg writing it: %.2f ms as a whole process, %.2f ms of that its start (djpeg -version)\n", theirs,
              start);
  std::printf("ratio: %.2f of djpeg's whole run, %.2f of its run less its start\n", ours / theirs,
              ours / std::max(theirs - start, 0.01));
  return 0;
}

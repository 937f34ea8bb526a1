// Decoding the pictures users trace: a 12-megapixel phone photograph and a PNG at the file limit.
// Each benchmark also reports how far one decode raises the resident memory.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <malloc.h>

#include "../../tests/ZeltoTemplates/Support/PictureFiles.hpp"
#include "ZeltoImport/Images/InkImage.hpp"

namespace {

using zelto::Bytes;

// A field of /proc/self/status in kilobytes ("VmRSS:", "VmHWM:").
long statusKilobytes(const char* field) {
  long value = -1;
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
      if (std::strncmp(line, field, std::strlen(field)) == 0) {
        value = std::strtol(line + std::strlen(field), nullptr, 10);
      }
    }
    std::fclose(status);
  }
  return value;
}

// How far one decode raises the resident memory above what the process held before it: free heap
// memory is first given back, and the kernel's peak reset to the present size.
double peakRiseMegabytes(const Bytes& file) {
  malloc_trim(0);
  if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", clear);
    std::fclose(clear);
  }
  const long before = statusKilobytes("VmRSS:");
  (void)zelto::InkImage::decode(file);
  return static_cast<double>(statusKilobytes("VmHWM:") - before) / 1024;
}

void decode(benchmark::State& state, const Bytes& file) {
  state.counters["peak rise MB"] = peakRiseMegabytes(file);
  for (auto _ : state) {
    benchmark::DoNotOptimize(zelto::InkImage::decode(file));
  }
  state.counters["file MB"] = static_cast<double>(file.size()) / 1048576;
}

// A 4000 × 3000 photograph at quality 90: soft gradients with a dark logo, and the sensor noise
// that gives a phone photograph its few megabytes.
void BM_DecodePhotographJpeg(benchmark::State& state) {
  std::mt19937 random(3);
  zelto::RgbaImage photograph = zelto::filledPicture(4000, 3000, {0, 0, 0, 255});
  for (int y = 0; y < 3000; ++y) {
    for (int x = 0; x < 4000; ++x) {
      const bool logo = (x - 2000) * (x - 2000) + (y - 1500) * (y - 1500) < 800 * 800;
      const int noise = static_cast<int>(random() % 16);
      std::uint8_t* pixel = zelto::pixelAt(photograph, x, y);
      pixel[0] = static_cast<std::uint8_t>(noise + (logo ? 20 : 120 + x / 40));
      pixel[1] = static_cast<std::uint8_t>(noise + (logo ? 20 : 100 + y / 30));
      pixel[2] = static_cast<std::uint8_t>(noise + (logo ? 30 : 180));
    }
  }
  decode(state, zelto::jpegOf(photograph, zelto::JpegKind::rgb, 90));
}
BENCHMARK(BM_DecodePhotographJpeg)->Unit(benchmark::kMillisecond);

// Noise does not compress: 2900 × 2400 RGB makes a PNG just under the 20 MiB limit.
void BM_DecodeTwentyMegabytePng(benchmark::State& state) {
  std::mt19937 random(11);
  zelto::RgbaImage noise = zelto::filledPicture(2900, 2400, {0, 0, 0, 255});
  for (std::size_t i = 0; i < noise.rgba.size(); ++i) {
    if (i % 4 != 3) {
      noise.rgba[i] = static_cast<std::uint8_t>(random());
    }
  }
  const Bytes file = zelto::pngOf(noise, {zelto::PngKind::rgb, false, {}});
  if (file.size() > static_cast<std::size_t>(zelto::InkImage::maximumFileSize)) {
    state.SkipWithError("the PNG exceeds the file limit");
    return;
  }
  decode(state, file);
}
BENCHMARK(BM_DecodeTwentyMegabytePng)->Unit(benchmark::kMillisecond);

}  // namespace

// Bringing a 12-megapixel photo (4000 × 3000 pixels, JPEG) into the application: its working image
// for the photo sheet, the whole load of the sheet (working image and measurement) on one core,
// and its grey grid for the portrait. Peak memory is the process's largest resident size during
// the benchmark's iterations, in megabytes (the high-water mark is reset before them).

#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <opencv2/core.hpp>
#include <span>
#include <string>
#include <vector>

#include "ZeltoApp/Photo/OpenCvPhotoDetectors.hpp"
#include "ZeltoApp/Photo/PhotoMeasurer.hpp"
#include "ZeltoApp/Photo/UprightThumbnail.hpp"
#include "ZeltoTemplates/Model/LuminanceGrid.hpp"

namespace {

constexpr int photoWidth = 4000;
constexpr int photoHeight = 3000;
constexpr double pixelsPerMillimetre = photoWidth / 300.0;

// A bank card and a 100 × 40 mm bar turned 20° on a light, uneven, noisy ground, the far side of
// the sheet a little narrower. Written row by row straight into the encoder, so that making the
// file leaves no large buffer behind to spoil the memory figures.
std::vector<std::uint8_t> photoFile() {
  jpeg_compress_struct compressor{};
  jpeg_error_mgr errors{};
  compressor.err = jpeg_std_error(&errors);
  jpeg_create_compress(&compressor);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&compressor, &buffer, &size);
  compressor.image_width = photoWidth;
  compressor.image_height = photoHeight;
  compressor.input_components = 3;
  compressor.in_color_space = JCS_RGB;
  jpeg_set_defaults(&compressor);
  jpeg_set_quality(&compressor, 90, TRUE);
  jpeg_start_compress(&compressor, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(photoWidth) * 3);
  std::uint32_t noise = 12345;
  const double turn = 20 * M_PI / 180;
  for (int v = 0; v < photoHeight; ++v) {
    const double narrowing = 1 + 0.04 * (0.5 - static_cast<double>(v) / photoHeight);
    for (int u = 0; u < photoWidth; ++u) {
      const double x = (u / pixelsPerMillimetre - 150) * narrowing + 150;
      const double y = v / pixelsPerMillimetre;
      const double bx = (x - 200) * std::cos(turn) + (y - 130) * std::sin(turn);
      const double by = -(x - 200) * std::sin(turn) + (y - 130) * std::cos(turn);
      noise = noise * 1664525u + 1013904223u;
      const int grain = static_cast<int>(noise >> 29) - 4;
      int level = static_cast<int>(215 + 25.0 * u / photoWidth - 15.0 * v / photoHeight);
      std::uint8_t blue = 0;
      if (x >= 30 && x <= 30 + 85.6 && y >= 40 && y <= 40 + 53.98) {
        level = 42;
        blue = 28;
      } else if (std::abs(bx) <= 50 && std::abs(by) <= 20) {
        level = 60;
      }
      const auto clamp = [](int value) { return static_cast<JSAMPLE>(std::clamp(value, 0, 255)); };
      row[static_cast<std::size_t>(u) * 3] = clamp(level + grain);
      row[static_cast<std::size_t>(u) * 3 + 1] = clamp(level + grain);
      row[static_cast<std::size_t>(u) * 3 + 2] = clamp(level + blue + grain);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&compressor, rows, 1);
  }
  jpeg_finish_compress(&compressor);
  jpeg_destroy_compress(&compressor);
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

const std::vector<std::uint8_t>& photo() {
  static const std::vector<std::uint8_t> bytes = photoFile();
  return bytes;
}

void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

void reportPeakMemory(benchmark::State& state) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) state.counters["peakMB"] = std::stod(line.substr(6)) / 1024;
  }
}

void BM_WorkingImage(benchmark::State& state) {
  (void)photo();
  resetPeakMemory();
  for (auto _ : state) {
    benchmark::DoNotOptimize(zelto::uprightThumbnail(photo(), 3000));
  }
  reportPeakMemory(state);
}
BENCHMARK(BM_WorkingImage)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_WholeLoad(benchmark::State& state) {
  cv::setNumThreads(1);
  const zelto::OpenCvPhotoDetectors detectors;
  const zelto::PhotoMeasurer measurer(0.3);
  (void)photo();
  resetPeakMemory();
  double length = 0;
  double width = 0;
  for (auto _ : state) {
    const std::optional<zelto::RgbaImage> working = zelto::uprightThumbnail(photo(), 3000);
    const zelto::PhotoMeasurement measurement = measurer.measure(*working, detectors);
    length = measurement.length;
    width = measurement.width;
  }
  reportPeakMemory(state);
  state.counters["length"] = length;
  state.counters["width"] = width;
}
BENCHMARK(BM_WholeLoad)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_LuminanceGrid(benchmark::State& state) {
  (void)photo();
  resetPeakMemory();
  for (auto _ : state) {
    benchmark::DoNotOptimize(zelto::LuminanceGrid::fromImageData(photo()));
  }
  reportPeakMemory(state);
}
BENCHMARK(BM_LuminanceGrid)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

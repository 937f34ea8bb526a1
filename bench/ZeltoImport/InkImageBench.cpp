// Decoding the pictures users trace: a 12-megapixel phone photograph and a PNG at the file limit.
// Each benchmark also reports how far decoding raised the process's peak resident memory.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <sys/resource.h>

#include "ZeltoImport/Images/InkImage.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using RowMaker = std::function<void(int y, std::uint8_t* rgb)>;

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Files are written row by row, so making them does not raise the peak the decoding is judged by.
Bytes jpegFile(int width, int height, int quality, const RowMaker& row) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> samples(static_cast<std::size_t>(width) * 3);
  while (info.next_scanline < info.image_height) {
    row(static_cast<int>(info.next_scanline), samples.data());
    JSAMPROW rows[] = {samples.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

void appendBytes(png_structp png, png_bytep data, std::size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

Bytes pngFile(int width, int height, const RowMaker& row) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, appendBytes, flushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<std::uint8_t> samples(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    row(y, samples.data());
    png_write_row(png, samples.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void decode(benchmark::State& state, const Bytes& file) {
  const long before = peakKilobytes();
  for (auto _ : state) {
    benchmark::DoNotOptimize(zelto::InkImage::decode(file));
  }
  state.counters["file MB"] = static_cast<double>(file.size()) / 1048576;
  state.counters["peak rise MB"] = static_cast<double>(peakKilobytes() - before) / 1024;
}

// A 4000 × 3000 photograph at quality 90: soft gradients with a dark logo.
void BM_DecodePhotographJpeg(benchmark::State& state) {
  const Bytes file = jpegFile(4000, 3000, 90, [](int y, std::uint8_t* rgb) {
    for (int x = 0; x < 4000; ++x) {
      const bool logo = (x - 2000) * (x - 2000) + (y - 1500) * (y - 1500) < 800 * 800;
      rgb[x * 3] = static_cast<std::uint8_t>(logo ? 20 : 120 + x / 40);
      rgb[x * 3 + 1] = static_cast<std::uint8_t>(logo ? 20 : 100 + y / 30);
      rgb[x * 3 + 2] = static_cast<std::uint8_t>(logo ? 30 : 180);
    }
  });
  decode(state, file);
}
BENCHMARK(BM_DecodePhotographJpeg)->Unit(benchmark::kMillisecond);

// Noise does not compress: 2900 × 2400 RGB makes a PNG just under the 20 MiB limit.
void BM_DecodeTwentyMegabytePng(benchmark::State& state) {
  std::mt19937 random(11);
  const Bytes file = pngFile(2900, 2400, [&](int, std::uint8_t* rgb) {
    for (int i = 0; i < 2900 * 3; ++i) {
      rgb[i] = static_cast<std::uint8_t>(random());
    }
  });
  if (file.size() > static_cast<std::size_t>(zelto::InkImage::maximumFileSize)) {
    state.SkipWithError("the PNG exceeds the file limit");
    return;
  }
  decode(state, file);
}
BENCHMARK(BM_DecodeTwentyMegabytePng)->Unit(benchmark::kMillisecond);

}  // namespace

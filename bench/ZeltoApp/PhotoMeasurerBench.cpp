// The photo measurer on the working image of a 12-megapixel photo (3000 × 2250 pixels): card
// detection, each contour pass and the whole measurement on one core, and the analysis of the
// photo as a JPEG file, decoding and reduction to the working size included. Peak memory is the
// process's largest resident size so far, in megabytes.

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <span>
#include <vector>

#include "ZeltoApp/Photo/OpenCvPhotoDetectors.hpp"
#include "ZeltoApp/Photo/PhotoMeasurer.hpp"
#include "ZeltoTemplates/Model/ImageFileReader.hpp"

namespace {

// A card and a 100 × 40 mm bar turned 20° on a light, slightly uneven ground with sensor noise, at
// `scale` pixels per millimetre, seen a little from the side.
cv::Mat drawnPhoto(int width, int height, double scale) {
  cv::Mat photo(height, width, CV_8UC4);
  for (int y = 0; y < height; ++y) {
    auto* row = photo.ptr<cv::Vec4b>(y);
    for (int x = 0; x < width; ++x) {
      const auto level = static_cast<std::uint8_t>(215 + 25.0 * x / width - 15.0 * y / height);
      row[x] = {level, level, level, 255};
    }
  }
  const auto fill = [&](const std::vector<cv::Point2d>& shape, const cv::Scalar& colour) {
    std::vector<cv::Point> points;
    for (const cv::Point2d& point : shape) {
      points.emplace_back(static_cast<int>(std::lround(point.x * scale * 16)),
                          static_cast<int>(std::lround(point.y * scale * 16)));
    }
    cv::fillPoly(photo, std::vector<std::vector<cv::Point>>{points}, colour, cv::LINE_AA, 4);
  };
  std::vector<cv::Point2d> card;
  constexpr double radius = 3.18;
  const std::vector<cv::Point2d> centres{{30 + 85.6 - radius, 40 + 53.98 - radius},
                                         {30 + radius, 40 + 53.98 - radius},
                                         {30 + radius, 40 + radius},
                                         {30 + 85.6 - radius, 40 + radius}};
  for (std::size_t corner = 0; corner < 4; ++corner) {
    for (int step = 0; step <= 12; ++step) {
      const double angle = (static_cast<double>(corner) + step / 12.0) * M_PI / 2;
      card.push_back(centres[corner] + cv::Point2d(radius * std::cos(angle), radius * std::sin(angle)));
    }
  }
  fill(card, cv::Scalar(40, 45, 70, 255));
  std::vector<cv::Point2d> bar;
  const double turn = 20 * M_PI / 180;
  for (const auto [x, y] : std::vector<cv::Point2d>{{-50, -20}, {50, -20}, {50, 20}, {-50, 20}}) {
    bar.emplace_back(200 + x * std::cos(turn) - y * std::sin(turn), 130 + x * std::sin(turn) + y * std::cos(turn));
  }
  fill(bar, cv::Scalar(60, 60, 60, 255));

  const std::vector<cv::Point2f> from{{0, 0},
                                      {static_cast<float>(width), 0},
                                      {static_cast<float>(width), static_cast<float>(height)},
                                      {0, static_cast<float>(height)}};
  const std::vector<cv::Point2f> to{{width * 0.03f, height * 0.02f},
                                    {width * 0.97f, 0},
                                    {static_cast<float>(width), static_cast<float>(height)},
                                    {0, height * 0.99f}};
  cv::Mat tilted;
  cv::warpPerspective(photo, tilted, cv::getPerspectiveTransform(from, to), photo.size(), cv::INTER_LINEAR,
                      cv::BORDER_REPLICATE);
  cv::Mat noise(tilted.size(), CV_16SC4);
  cv::randn(noise, 0, 4);
  cv::Mat noisy;
  tilted.convertTo(noisy, CV_16SC4);
  noisy += noise;
  noisy.convertTo(tilted, CV_8UC4);
  cv::Mat opaque(tilted.size(), CV_8UC4);
  cv::mixChannels(tilted, opaque, std::vector<int>{0, 0, 1, 1, 2, 2});
  opaque.forEach<cv::Vec4b>([](cv::Vec4b& pixel, const int*) { pixel[3] = 255; });
  return opaque;
}

zelto::RgbaImage rgbaImage(const cv::Mat& pixels) {
  zelto::RgbaImage image{pixels.cols, pixels.rows, {}};
  image.rgba.assign(pixels.data, pixels.data + pixels.total() * 4);
  return image;
}

const zelto::RgbaImage& workingImage() {
  static const zelto::RgbaImage image = rgbaImage(drawnPhoto(3000, 2250, 10));
  return image;
}

void reportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peakMB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void BM_CardDetection(benchmark::State& state) {
  const zelto::OpenCvPhotoDetectors detectors;
  for (auto _ : state) {
    benchmark::DoNotOptimize(detectors.rectangles(workingImage(), zelto::PhotoMeasurer::cardRequest()));
  }
  reportPeakMemory(state);
}
BENCHMARK(BM_CardDetection)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_ContourPass(benchmark::State& state) {
  const zelto::OpenCvPhotoDetectors detectors;
  const zelto::RgbaImage& image = workingImage();
  const zelto::ContourRequest request =
      zelto::PhotoMeasurer::contourRequest(state.range(0) == 1, image.width, image.height);
  for (auto _ : state) {
    benchmark::DoNotOptimize(detectors.contours(image, request));
  }
  reportPeakMemory(state);
}
// 1: dark objects on a light ground, 0: light on dark.
BENCHMARK(BM_ContourPass)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_Measure(benchmark::State& state) {
  const zelto::OpenCvPhotoDetectors detectors;
  const zelto::PhotoMeasurer measurer(0.3);
  for (auto _ : state) {
    benchmark::DoNotOptimize(measurer.measure(workingImage(), detectors));
  }
  const zelto::PhotoMeasurement measurement = measurer.measure(workingImage(), detectors);
  state.counters["length"] = measurement.length;
  state.counters["width"] = measurement.width;
  reportPeakMemory(state);
}
BENCHMARK(BM_Measure)->Unit(benchmark::kMillisecond)->MinTime(3);

std::vector<std::uint8_t> jpegFile(const cv::Mat& rgba) {
  cv::Mat rgb;
  cv::cvtColor(rgba, rgb, cv::COLOR_RGBA2RGB);
  jpeg_compress_struct compressor{};
  jpeg_error_mgr errors{};
  compressor.err = jpeg_std_error(&errors);
  jpeg_create_compress(&compressor);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&compressor, &buffer, &size);
  compressor.image_width = static_cast<JDIMENSION>(rgb.cols);
  compressor.image_height = static_cast<JDIMENSION>(rgb.rows);
  compressor.input_components = 3;
  compressor.in_color_space = JCS_RGB;
  jpeg_set_defaults(&compressor);
  jpeg_set_quality(&compressor, 90, TRUE);
  jpeg_start_compress(&compressor, TRUE);
  while (compressor.next_scanline < compressor.image_height) {
    JSAMPROW row = rgb.ptr<unsigned char>(static_cast<int>(compressor.next_scanline));
    jpeg_write_scanlines(&compressor, &row, 1);
  }
  jpeg_finish_compress(&compressor);
  jpeg_destroy_compress(&compressor);
  std::vector<std::uint8_t> file(buffer, buffer + size);
  std::free(buffer);
  return file;
}

// Decoded rows gathered into one RGBA picture, then reduced by area averaging to the working size.
class WorkingImageSink final : public zelto::ImageFileReader::ColourSink {
 public:
  void begin(const zelto::ImageFileReader::Layout& layout) override {
    pixels_.create(layout.height, layout.width, CV_8UC4);
  }
  void pixels(int y, int firstColumn, int columnStep, int count, const std::uint8_t* rgba) override {
    auto* row = pixels_.ptr<cv::Vec4b>(y);
    for (int i = 0; i < count; ++i) {
      row[firstColumn + i * columnStep] = {rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]};
    }
  }
  zelto::RgbaImage working(int maximumSide) const {
    const double scale = std::min(1.0, static_cast<double>(maximumSide) / std::max(pixels_.cols, pixels_.rows));
    cv::Mat reduced;
    cv::resize(pixels_, reduced,
               cv::Size(static_cast<int>(std::lround(pixels_.cols * scale)),
                        static_cast<int>(std::lround(pixels_.rows * scale))),
               0, 0, cv::INTER_AREA);
    return rgbaImage(reduced);
  }

 private:
  cv::Mat pixels_;
};

void BM_AnalyseTwelveMegapixelJpeg(benchmark::State& state) {
  const std::vector<std::uint8_t> file = jpegFile(drawnPhoto(4000, 3000, 13.3));
  const zelto::OpenCvPhotoDetectors detectors;
  const zelto::PhotoMeasurer measurer(0.3);
  const zelto::ImageFileReader::ColourLimits limits{
      .maximumPixels = 50'000'000, .maximumSide = 20'000, .reductionTarget = 3000};
  for (auto _ : state) {
    WorkingImageSink sink;
    if (!zelto::ImageFileReader::readColour(file, limits, sink)) {
      state.SkipWithError("the JPEG was not read");
      break;
    }
    benchmark::DoNotOptimize(measurer.measure(sink.working(3000), detectors));
  }
  state.counters["fileMB"] = static_cast<double>(file.size()) / 1e6;
  reportPeakMemory(state);
}
BENCHMARK(BM_AnalyseTwelveMegapixelJpeg)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

// The viewport's per-frame and per-change maths: the orientation measured after every painted
// frame, the bed ruler rebuilt when the bed or the unit changes, and one 3D-mouse report decoded.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "ZeltoApp/Viewport/PlateRuler.hpp"
#include "ZeltoApp/Viewport/SixAxis/HidReportParser.hpp"
#include "ZeltoApp/Viewport/ViewportOrientation.hpp"

namespace zelto::viewportMathBench {

// A camera looking down the scene's −z axis, 100 points per metre.
struct FrontProjector : SceneProjector {
  Quaternion rotation = Quaternion::identity();

  std::optional<ViewPoint> project(Vector3f world) const override {
    return ViewPoint{200 + 100.0 * world.x, 150 - 100.0 * world.y};
  }
  std::optional<Ray> ray(ViewPoint point) const override {
    return Ray{{static_cast<float>((point.x - 200) / 100), static_cast<float>((150 - point.y) / 100), 5}, {0, 0, -1}};
  }
  Vector3f rootPosition() const override { return {0.01f, 0.02f, 0}; }
  Quaternion rootRotation() const override { return rotation; }
};

void orientationUpdate(benchmark::State& state) {
  ViewportOrientation orientation;
  int calls = 0;
  orientation.setOnUpdate([&](const ModelAxes&) { ++calls; });
  // Two poses in turn, so that every frame replaces the axes and signals.
  FrontProjector projectors[2];
  projectors[1].rotation = Quaternion::fromAxisAngle({0, 1, 0}, 0.3f);
  std::size_t frame = 0;
  for (auto _ : state) {
    orientation.update(projectors[frame++ % 2]);
    benchmark::DoNotOptimize(orientation.axes());
  }
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(orientationUpdate);

void metreBedRuler(benchmark::State& state) {
  for (auto _ : state) {
    const PlateRuler ruler({-500, -500}, {500, 500}, DisplayUnit::millimeters);
    auto front = ruler.ticks(true);
    auto side = ruler.ticks(false);
    auto quads = ruler.tickQuads();
    auto labels = ruler.labels();
    benchmark::DoNotOptimize(front.data());
    benchmark::DoNotOptimize(side.data());
    benchmark::DoNotOptimize(quads.data());
    benchmark::DoNotOptimize(labels.data());
  }
}
BENCHMARK(metreBedRuler)->Unit(benchmark::kMicrosecond);

void sixAxisReportDecoding(benchmark::State& state) {
  const std::vector<std::uint8_t> descriptor = {
      0x05, 0x01, 0x09, 0x08, 0xA1, 0x01, 0xA1, 0x00, 0x85, 0x01, 0x16, 0xA2, 0xFE, 0x26, 0x5E, 0x01,
      0x75, 0x10, 0x95, 0x03, 0x09, 0x30, 0x09, 0x31, 0x09, 0x32, 0x81, 0x02, 0xC0, 0xA1, 0x00, 0x85,
      0x02, 0x09, 0x33, 0x09, 0x34, 0x09, 0x35, 0x81, 0x02, 0xC0, 0xA1, 0x02, 0x85, 0x03, 0x05, 0x09,
      0x19, 0x01, 0x29, 0x10, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x10, 0x81, 0x02, 0xC0, 0xC0};
  const std::optional<HidReportParser> parser = HidReportParser::parse(descriptor);
  if (!parser) {
    state.SkipWithError("the descriptor was refused");
    return;
  }
  const std::vector<std::uint8_t> report = {0x01, 0x64, 0x00, 0xA2, 0xFE, 0x00, 0x00};
  for (auto _ : state) {
    auto events = parser->decode(report);
    benchmark::DoNotOptimize(events.data());
  }
}
BENCHMARK(sixAxisReportDecoding);

}  // namespace zelto::viewportMathBench

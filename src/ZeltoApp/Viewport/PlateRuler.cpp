#include "ZeltoApp/Viewport/PlateRuler.hpp"

#include <algorithm>
#include <cmath>

namespace zelto {
namespace {

constexpr double rulerSnap = 1e-9;

bool isMultiple(double value, double spacing) {
  const double ratio = value / spacing;
  return std::abs(ratio - std::nearbyint(ratio)) < 1e-6;
}

// The number of multiples of `step` within low…high, counted without turning a double into an integer.
double multipleCount(double low, double high, double step) {
  return std::floor(high / step + rulerSnap) - std::ceil(low / step - rulerSnap) + 1;
}

}  // namespace

PlateRuler::PlateRuler(PlanePoint minimum, PlanePoint maximum, DisplayUnit unit)
    : minimum_(minimum), maximum_(maximum), unit_(unit) {
  const double width = maximum.x - minimum.x;
  const double depth = maximum.y - minimum.y;
  const double s = std::max(width, depth) / 2;
  const bool inches = unit == DisplayUnit::inches;
  const bool large = !(s <= 150);
  measures_.step = inches ? (large ? 6.35 : 3.175) : (large ? 2 : 1);
  measures_.mediumSpacing = inches ? 12.7 : 5;
  measures_.majorSpacing = inches ? millimetersPerInch : 10;
  measures_.majorLength = std::max(0.042 * s, 3.6);
  measures_.mediumLength = 0.65 * measures_.majorLength;
  measures_.minorLength = 0.4 * measures_.majorLength;
  measures_.tickWidth = std::max(0.0025 * s, 0.25);
  measures_.textHeight = std::max(0.016 * s, 1.5);
  measures_.labelDistance = measures_.majorLength + 0.9 * measures_.textHeight;

  const bool finite = std::isfinite(minimum.x) && std::isfinite(minimum.y) && std::isfinite(maximum.x) &&
                      std::isfinite(maximum.y) && std::isfinite(s);
  drawable_ = finite && multipleCount(minimum.x, maximum.x, measures_.step) <= maximumTicksPerEdge &&
              multipleCount(minimum.y, maximum.y, measures_.step) <= maximumTicksPerEdge;
}

std::vector<PlateRuler::Tick> PlateRuler::ticksBetween(double low, double high) const {
  std::vector<Tick> result;
  if (!drawable_) {
    return result;
  }
  const double step = measures_.step;
  const double first = std::ceil(low / step - rulerSnap);
  const double last = std::floor(high / step + rulerSnap);
  // The constructor bounded the count, so the integers below are small.
  for (long long k = static_cast<long long>(first); k <= static_cast<long long>(last); ++k) {
    const double offset = step * static_cast<double>(k);
    Mark mark = Mark::minor;
    if (isMultiple(offset, measures_.majorSpacing)) {
      mark = Mark::major;
    } else if (isMultiple(offset, measures_.mediumSpacing)) {
      mark = Mark::medium;
    }
    result.push_back({offset, mark});
  }
  return result;
}

std::vector<PlateRuler::Tick> PlateRuler::ticks(bool alongX) const {
  return alongX ? ticksBetween(minimum_.x, maximum_.x) : ticksBetween(minimum_.y, maximum_.y);
}

double PlateRuler::length(Mark mark) const {
  switch (mark) {
    case Mark::major:
      return measures_.majorLength;
    case Mark::medium:
      return measures_.mediumLength;
    case Mark::minor:
      return measures_.minorLength;
  }
  return measures_.minorLength;
}

std::vector<PlateRuler::Quad> PlateRuler::tickQuads() const {
  std::vector<Quad> quads;
  if (!(maximum_.x - minimum_.x > 0) || !(maximum_.y - minimum_.y > 0) || !drawable_) {
    return quads;
  }
  const auto f = [](double value) { return static_cast<float>(value); };
  const double g = static_cast<double>(static_cast<float>(measures_.tickWidth) * 0.5f);
  const double x0 = minimum_.x, y0 = minimum_.y, x1 = maximum_.x, y1 = maximum_.y;
  const std::vector<Tick> alongX = ticks(true);
  const std::vector<Tick> alongY = ticks(false);
  quads.reserve(2 * (alongX.size() + alongY.size()));
  for (const Tick& tick : alongX) {
    const double t = tick.offset;
    const double l = length(tick.mark);
    quads.push_back({{{f(t - g), f(y0 - l)}, {f(t + g), f(y0 - l)}, {f(t + g), f(y0)}, {f(t - g), f(y0)}}});
    quads.push_back({{{f(t - g), f(y1)}, {f(t + g), f(y1)}, {f(t + g), f(y1 + l)}, {f(t - g), f(y1 + l)}}});
  }
  for (const Tick& tick : alongY) {
    const double t = tick.offset;
    const double l = length(tick.mark);
    quads.push_back({{{f(x0 - l), f(t - g)}, {f(x0), f(t - g)}, {f(x0), f(t + g)}, {f(x0 - l), f(t + g)}}});
    quads.push_back({{{f(x1), f(t - g)}, {f(x1 + l), f(t - g)}, {f(x1 + l), f(t + g)}, {f(x1), f(t + g)}}});
  }
  return quads;
}

std::vector<PlateRuler::Label> PlateRuler::labels() const {
  std::vector<Label> result;
  const double divisor = unit_ == DisplayUnit::inches ? millimetersPerInch : 1;
  const double distance = measures_.labelDistance;
  for (Edge edge : allEdges) {
    const bool alongX = edge == Edge::front || edge == Edge::back;
    for (const Tick& tick : ticks(alongX)) {
      if (tick.mark != Mark::major) {
        continue;
      }
      const auto value = static_cast<long long>(std::llround(tick.offset / divisor));
      PlanePoint position;
      switch (edge) {
        case Edge::front:
          position = {tick.offset, minimum_.y - distance};
          break;
        case Edge::back:
          position = {tick.offset, maximum_.y + distance};
          break;
        case Edge::left:
          position = {minimum_.x - distance, tick.offset};
          break;
        case Edge::right:
          position = {maximum_.x + distance, tick.offset};
          break;
      }
      result.push_back({edge, value, position});
    }
  }
  return result;
}

std::optional<PlanePoint> PlateRuler::unitLabelPosition() const {
  if (!drawable_) {
    return std::nullopt;
  }
  return PlanePoint{maximum_.x + measures_.labelDistance + 2 * measures_.textHeight,
                    minimum_.y - measures_.labelDistance};
}

std::set<PlateRuler::Edge> PlateRuler::visibleEdges(std::span<const Vector3f> axes) {
  std::set<Edge> edges(allEdges.begin(), allEdges.end());
  if (axes.size() != 3) {
    return edges;
  }
  const Vector3f& x = axes[0];
  const Vector3f& y = axes[1];
  const Vector3f& z = axes[2];
  if (std::abs(x.z) > 0.85f) {
    edges.erase(Edge::front);
    edges.erase(Edge::back);
  }
  if (std::abs(y.z) > 0.85f) {
    edges.erase(Edge::left);
    edges.erase(Edge::right);
  }
  if (std::abs(z.z) < 0.35f) {
    edges.erase(y.z < 0 ? Edge::back : Edge::front);
    edges.erase(x.z < 0 ? Edge::right : Edge::left);
  }
  return edges;
}

std::string_view rawValue(PlateRuler::Edge edge) {
  switch (edge) {
    case PlateRuler::Edge::front:
      return "front";
    case PlateRuler::Edge::back:
      return "back";
    case PlateRuler::Edge::left:
      return "left";
    case PlateRuler::Edge::right:
      return "right";
  }
  return "front";
}

}  // namespace zelto

#include "ZeltoExport/Drawings/MaterialProbe.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zelto {

namespace {

// A crossing is one point where the line passes through a triangle's surface.
constexpr double flatDeterminant = 1e-12;
constexpr double sameCrossing = 1e-5;

double coordinate(const SpacePoint& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// Where the line through (u, v) along `along` meets the triangle, edges and corners included.
std::optional<double> crossing(const PartMeasures::Triangle& t, int along, int u, int v, PlanePoint p) {
  const PlanePoint a{coordinate(t[0], u), coordinate(t[0], v)};
  const PlanePoint b{coordinate(t[1], u), coordinate(t[1], v)};
  const PlanePoint c{coordinate(t[2], u), coordinate(t[2], v)};
  const double determinant = cross(b - a, c - a);
  if (!(std::abs(determinant) > flatDeterminant)) {
    return std::nullopt;
  }
  const double wb = cross(p - a, c - a) / determinant;
  const double wc = cross(b - a, p - a) / determinant;
  const double wa = 1 - wb - wc;
  if (!(wa >= 0 && wb >= 0 && wc >= 0)) {
    return std::nullopt;
  }
  const double hit = wa * coordinate(t[0], along) + wb * coordinate(t[1], along) + wc * coordinate(t[2], along);
  return std::isfinite(hit) ? std::optional<double>(hit) : std::nullopt;
}

// Far enough outside a box that rounding cannot bring a barycentric weight back to zero.
bool outside(double value, double lower, double upper) {
  const double slack = 1e-9 * (std::abs(lower) + std::abs(upper) + 1);
  return value < lower - slack || value > upper + slack;
}

}  // namespace

MaterialProbe::MaterialProbe(std::vector<PartMeasures::Triangle> triangles) : triangles_(std::move(triangles)) {
  boxes_.reserve(triangles_.size());
  for (const auto& [a, b, c] : triangles_) {
    boxes_.push_back({{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z})},
                      {std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z})}});
  }
}

namespace {

std::vector<PartMeasures::Triangle> doubleTriangles(const Mesh& mesh) {
  std::vector<PartMeasures::Triangle> triangles;
  triangles.reserve(mesh.triangles.size());
  const auto point = [&](std::uint32_t index) {
    const auto& v = mesh.vertices[index];
    return SpacePoint{v[0], v[1], v[2]};
  };
  for (const auto& [i, j, k] : mesh.triangles) {
    if (i < mesh.vertices.size() && j < mesh.vertices.size() && k < mesh.vertices.size()) {
      triangles.push_back({point(i), point(j), point(k)});
    }
  }
  return triangles;
}

}  // namespace

MaterialProbe::MaterialProbe(const Mesh& mesh) : MaterialProbe(doubleTriangles(mesh)) {}

std::vector<PartMeasures::Span> MaterialProbe::spans(FunctionalDimension::Axis axis, PlanePoint point) const {
  const int along = static_cast<int>(axis);
  const int u = along == 0 ? 1 : 0;
  const int v = along == 2 ? 1 : 2;
  std::vector<double> hits;
  for (std::size_t i = 0; i < triangles_.size(); ++i) {
    const Box& box = boxes_[i];
    if (outside(point.x, coordinate(box.lower, u), coordinate(box.upper, u)) ||
        outside(point.y, coordinate(box.lower, v), coordinate(box.upper, v))) {
      continue;
    }
    if (const auto hit = crossing(triangles_[i], along, u, v, point)) {
      hits.push_back(*hit);
    }
  }
  std::sort(hits.begin(), hits.end());
  std::vector<double> kept;
  for (const double hit : hits) {
    if (kept.empty() || hit - kept.back() > sameCrossing) {
      kept.push_back(hit);
    }
  }
  std::vector<PartMeasures::Span> spans;
  if (kept.size() < 2 || kept.size() % 2 != 0) {
    return spans;
  }
  for (std::size_t i = 0; i < kept.size(); i += 2) {
    spans.push_back({kept[i], kept[i + 1]});
  }
  return spans;
}

}  // namespace zelto

#include "ZeltoGeometry/MeshLibrary/PlanarRegions.hpp"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <unordered_map>

namespace zelto::meshlib {

namespace {

// Keeps Clipper's integers far inside its 62-bit range.
constexpr double kLargestCoordinate = 1.0e9;

struct GridKey {
  ClipperLib::cInt x;
  ClipperLib::cInt y;
  bool operator==(const GridKey&) const = default;
};

struct GridKeyHash {
  std::size_t operator()(const GridKey& key) const {
    const auto x = static_cast<std::uint64_t>(key.x);
    const auto y = static_cast<std::uint64_t>(key.y);
    return std::hash<std::uint64_t>{}(x * 0x9E3779B97F4A7C15ULL ^ (y + 0x632BE59BD9B4E019ULL + (x << 6)));
  }
};

using InputPoints = std::unordered_map<GridKey, Point2, GridKeyHash>;

ClipperLib::cInt toGrid(double value) {
  if (!std::isfinite(value) || std::fabs(value) > kLargestCoordinate) {
    throw std::invalid_argument("coordinate out of range");
  }
  return static_cast<ClipperLib::cInt>(std::llround(value * kRegionScale));
}

ClipperLib::Paths toPaths(const Polygons& contours, InputPoints* inputPoints) {
  ClipperLib::Paths paths;
  paths.reserve(contours.size());
  for (const Contour& contour : contours) {
    ClipperLib::Path path;
    path.reserve(contour.size());
    for (const Point2& p : contour) {
      const GridKey key{toGrid(p[0]), toGrid(p[1])};
      path.emplace_back(key.x, key.y);
      if (inputPoints != nullptr) inputPoints->emplace(key, p);
    }
    if (path.size() >= 3) paths.push_back(std::move(path));
  }
  return paths;
}

ClipperLib::PolyFillType clipperFill(FillRule rule) {
  switch (rule) {
    case FillRule::evenOdd:
      return ClipperLib::pftEvenOdd;
    case FillRule::nonZero:
      return ClipperLib::pftNonZero;
    case FillRule::positive:
      return ClipperLib::pftPositive;
  }
  return ClipperLib::pftNonZero;
}

Polygons fromPaths(const ClipperLib::Paths& paths, const InputPoints& inputPoints, bool onAxisExact) {
  Polygons polygons;
  polygons.reserve(paths.size());
  for (const ClipperLib::Path& path : paths) {
    if (path.size() < 3) continue;
    Contour contour;
    contour.reserve(path.size());
    for (const ClipperLib::IntPoint& q : path) {
      Point2 p{static_cast<double>(q.X) / kRegionScale, static_cast<double>(q.Y) / kRegionScale};
      auto found = inputPoints.find(GridKey{q.X, q.Y});
      if (found != inputPoints.end()) p = found->second;
      if (onAxisExact && q.X == 0) p[0] = 0.0;
      contour.push_back(p);
    }
    polygons.push_back(std::move(contour));
  }
  return polygons;
}

Polygons combine(const Polygons& contours, FillRule rule, bool keepInputPoints, bool rightOfAxis) {
  InputPoints inputPoints;
  ClipperLib::Paths subject = toPaths(contours, keepInputPoints ? &inputPoints : nullptr);
  if (subject.empty()) return {};
  ClipperLib::Clipper clipper;
  // Strictly simple output splits regions into fragments along shared edges; contours that
  // merely touch at a point are fine downstream.
  clipper.PreserveCollinear(true);
  clipper.AddPaths(subject, ClipperLib::ptSubject, true);
  ClipperLib::Paths solution;
  if (rightOfAxis) {
    ClipperLib::cInt top = 0;
    ClipperLib::cInt bottom = 0;
    ClipperLib::cInt right = 0;
    for (const ClipperLib::Path& path : subject) {
      for (const ClipperLib::IntPoint& q : path) {
        top = std::max(top, q.Y);
        bottom = std::min(bottom, q.Y);
        right = std::max(right, q.X);
      }
    }
    if (right <= 0) return {};
    const ClipperLib::Path halfPlane{{0, bottom - 1}, {right + 1, bottom - 1}, {right + 1, top + 1}, {0, top + 1}};
    clipper.AddPath(halfPlane, ClipperLib::ptClip, true);
    if (!clipper.Execute(ClipperLib::ctIntersection, solution, clipperFill(rule), ClipperLib::pftNonZero)) {
      throw std::invalid_argument("region not combined");
    }
  } else if (!clipper.Execute(ClipperLib::ctUnion, solution, clipperFill(rule), clipperFill(rule))) {
    throw std::invalid_argument("region not combined");
  }
  return fromPaths(solution, inputPoints, rightOfAxis);
}

}  // namespace

Polygons fillRegion(const Polygons& contours, FillRule rule, bool keepInputPoints) {
  return combine(contours, rule, keepInputPoints, false);
}

Polygons fillRegionRightOfAxis(const Polygons& contours, FillRule rule, bool keepInputPoints) {
  return combine(contours, rule, keepInputPoints, true);
}

}  // namespace zelto::meshlib

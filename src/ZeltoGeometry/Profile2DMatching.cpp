// Pairing of two contours for a loft.

#include <cstddef>
#include <utility>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Profile2D.hpp"

namespace zelto {

namespace {

// Every edge cut into `pieces` equal parts, each edge's start point included.
Profile2D::Contour subdividedContour(const Profile2D::Contour& contour, std::size_t pieces) {
  Profile2D::Contour result;
  result.reserve(contour.size() * pieces);
  for (std::size_t i = 0; i < contour.size(); ++i) {
    const Point2D start = contour[i];
    const Point2D end = contour[(i + 1) % contour.size()];
    for (std::size_t j = 0; j < pieces; ++j) {
      const double t = static_cast<double>(j) / static_cast<double>(pieces);
      result.push_back({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
    }
  }
  return result;
}

Point2D centroid(const Profile2D::Contour& contour) {
  double x = 0.0;
  double y = 0.0;
  for (const Point2D& p : contour) {
    x += p.x.value;
    y += p.y.value;
  }
  const auto n = static_cast<double>(contour.size());
  return {x / n, y / n};
}

}  // namespace

std::pair<Profile2D::Contour, Profile2D::Contour> Profile2D::matchContours(const Contour& a, const Contour& b) {
  constexpr std::size_t largestProduct = 8192;
  Contour first = a;
  Contour second = b;
  if (a.size() != b.size()) {
    if (!b.empty() && a.size() > largestProduct / b.size()) {
      throw GeometryError::invalidParameter("top", "trop de points pour rééchantillonner les profils.");
    }
    first = subdividedContour(a, b.size());
    second = subdividedContour(b, a.size());
  }
  if (first.empty()) return {first, second};

  const Point2D ca = centroid(first);
  const Point2D cb = centroid(second);
  const double ax = first[0].x.value - ca.x.value;
  const double ay = first[0].y.value - ca.y.value;
  std::size_t start = 0;
  double best = 0.0;
  for (std::size_t j = 0; j < second.size(); ++j) {
    const double dx = second[j].x.value - cb.x.value - ax;
    const double dy = second[j].y.value - cb.y.value - ay;
    const double distance = dx * dx + dy * dy;
    if (j == 0 || distance < best) {
      best = distance;
      start = j;
    }
  }
  Contour rotated;
  rotated.reserve(second.size());
  for (std::size_t k = 0; k < second.size(); ++k) rotated.push_back(second[(start + k) % second.size()]);
  return {std::move(first), std::move(rotated)};
}

}  // namespace zelto

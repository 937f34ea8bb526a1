#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoImport/PlanePoint.hpp"

namespace zelto {

// The closed outlines traced from a picture, in pixel coordinates: x to the right, y downwards, the
// pixel in row r and column c covering (c, r) to (c + 1, r + 1).
struct TracedImage {
  int width = 0;
  int height = 0;
  // Each at least 3 points, the closing edge implied.
  std::vector<std::vector<PlanePoint>> contours;
  // How many other contours enclose each contour's first point: even for outlines, odd for holes.
  std::vector<int> depths;
  // The simplification tolerance applied, in pixels.
  double simplification = 0.0;

  // The smallest and largest x and y over all points (a NaN coordinate does not count); two
  // origins when there is no point.
  std::pair<PlanePoint, PlanePoint> bounds() const;

  // The contours in millimetres with y upwards, the bounds' lower-left corner at the origin, scaled
  // to `width` when given and the contours have a width, else to `height` likewise, else 1 mm per
  // pixel; outlines counter-clockwise and holes clockwise.
  Profile2D profile(std::optional<double> width, std::optional<double> height) const;

  friend bool operator==(const TracedImage&, const TracedImage&) = default;
};

std::size_t hashValue(const TracedImage& image);

}  // namespace zelto

template <>
struct std::hash<zelto::TracedImage> {
  std::size_t operator()(const zelto::TracedImage& image) const { return zelto::hashValue(image); }
};

#include "ZeltoImport/Tracing/TracedImage.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

std::pair<PlanePoint, PlanePoint> TracedImage::bounds() const {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  PlanePoint low{infinity, infinity};
  PlanePoint high{-infinity, -infinity};
  // std::min and std::max keep the running value when the new one is NaN.
  for (const auto& contour : contours) {
    for (const PlanePoint p : contour) {
      if (!std::isnan(p.x)) {
        low.x = std::min(low.x, p.x);
        high.x = std::max(high.x, p.x);
      }
      if (!std::isnan(p.y)) {
        low.y = std::min(low.y, p.y);
        high.y = std::max(high.y, p.y);
      }
    }
  }
  if (low.x > high.x) {
    low.x = high.x = 0.0;
  }
  if (low.y > high.y) {
    low.y = high.y = 0.0;
  }
  return {low, high};
}

Profile2D TracedImage::profile(std::optional<double> width, std::optional<double> height) const {
  const auto [low, high] = bounds();
  const PlanePoint size = high - low;
  double scale = 1.0;
  if (width && size.x > 0) {
    scale = *width / size.x;
  } else if (height && size.y > 0) {
    scale = *height / size.y;
  }
  std::vector<Profile2D::Contour> outlines;
  outlines.reserve(contours.size());
  for (const auto& contour : contours) {
    Profile2D::Contour& outline = outlines.emplace_back();
    outline.reserve(contour.size());
    for (const PlanePoint p : contour) {
      outline.push_back(Point2D{(p.x - low.x) * scale, (high.y - p.y) * scale});
    }
  }
  return Profile2D(std::move(outlines)).normalizedWinding();
}

std::size_t hashValue(const TracedImage& image) {
  std::size_t seed = hashCombine(std::hash<int>{}(image.width), std::hash<int>{}(image.height));
  for (const auto& contour : image.contours) {
    seed = hashCombine(seed, contour.size());
    for (const PlanePoint p : contour) {
      seed = hashCombine(seed, hashValue(p));
    }
  }
  for (const int depth : image.depths) {
    seed = hashCombine(seed, std::hash<int>{}(depth));
  }
  return hashCombine(seed, hashDouble(image.simplification));
}

}  // namespace zelto

#pragma once

#include <algorithm>
#include <numbers>
#include <vector>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto::testing {

// The area of a width × depth rectangle with corners of radius 3.75, shrunk all round by `inset`
// (grown for a negative one): the Gridfinity outline's sections.
inline double insetOutlineArea(double width, double depth, double inset) {
  const double radius = 3.75 - inset;
  return (width - 2 * inset) * (depth - 2 * inset) - (4 - std::numbers::pi) * radius * radius;
}

// The volume between two insets of the outline `height` apart, joined straight: the section's
// area is quadratic in z, so Simpson's rule is exact.
inline double insetOutlineFrustum(double width, double depth, double bottomInset, double topInset, double height) {
  return height / 6 *
         (insetOutlineArea(width, depth, bottomInset) +
          4 * insetOutlineArea(width, depth, (bottomInset + topInset) / 2) + insetOutlineArea(width, depth, topInset));
}

// The extents of every contour of the solid's section at `z`, widest first.
inline std::vector<Profile2D::Bounds> sectionContours(const Solid& solid, double z) {
  std::vector<Profile2D::Bounds> bounds;
  for (const Profile2D::Contour& contour : solid.section(z).contours) {
    bounds.push_back(*Profile2D(contour).bounds());
  }
  std::sort(bounds.begin(), bounds.end(), [](const Profile2D::Bounds& a, const Profile2D::Bounds& b) {
    return a.max.x - a.min.x > b.max.x - b.min.x;
  });
  return bounds;
}

}  // namespace zelto::testing

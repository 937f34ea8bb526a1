#pragma once

#include <array>
#include <optional>
#include <vector>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Vector3D.hpp"

namespace zelto {

// The cross-sections of a profile carried along a polyline, one ring per path point, ready to be
// stitched into a closed solid. A ring holds the profile's contours, in order, point for point.
//
// Frame: the profile's x axis X and y axis Y are unit vectors perpendicular to the current run
// direction t with X = Y × t, so a counter-clockwise profile stays counter-clockwise seen from
// ahead of the run looking back. From run to run the frame turns by the smallest rotation between
// the run directions (no spin about the path); at a corner the ring lies in the bisecting plane,
// widened in the plane of the bend so that both runs meet in a mitre.
namespace sweep {

using Point = std::array<double, 3>;
using Ring = std::vector<std::vector<Point>>;

// Widens a ring along the unit `direction` by `factor`.
struct Stretch {
  Point direction;
  double factor;
};

// The profile's contours placed at `at`: a point (x, y) lands at at + o with o = x X + y Y, and a
// stretch moves o to o + (factor − 1)(o·D) D.
Ring ring(const Profile2D& profile, const Point& at, const Point& xAxis, const Point& yAxis,
          const std::optional<Stretch>& stretch);

// The rings of `profile` (already normalised and shape-checked) along `path`. Throws
// GeometryError named "path" for fewer than two points, a non-finite coordinate, two consecutive
// equal points, a corner of 120° or more, or a corner too tight for the profile's reach from the
// path; "sections" ("trop de points pour être construit.") when the stitched mesh could not be
// counted in 32 bits.
std::vector<Ring> rings(const Profile2D& profile, const std::vector<Vector3D>& path);

}  // namespace sweep

}  // namespace zelto

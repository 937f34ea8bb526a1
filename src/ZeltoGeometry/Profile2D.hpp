#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Units.hpp"

struct zb_polygons;

namespace zelto {

// A planar cross-section in the XY plane: closed polygons in millimetres. A contour's last point
// joins its first, which is not repeated. Once normalised, contours at even containment depth
// (outlines, islands) run counter-clockwise and contours at odd depth (holes) clockwise.
// An immutable value: every operation returns a new profile; nothing is checked on construction.
struct Profile2D {
  using Contour = std::vector<Point2D>;

  // The smallest and largest x and y over all points.
  struct Bounds {
    Point2D min;
    Point2D max;
    bool operator==(const Bounds&) const = default;
  };

  // The flat form handed to the mesh library: all points as x, y, x, y ... and one point count
  // per contour.
  struct BridgeArrays {
    std::vector<double> coordinates;
    std::vector<std::int32_t> counts;
  };

  using Triangle = std::array<std::int32_t, 3>;

  std::vector<Contour> contours;

  // The most points a profile read from JSON may hold: outlines imported from drawings need a
  // few hundred thousand, and every check on a profile grows with its points.
  static constexpr std::size_t maximumPointCount = 1'000'000;

  Profile2D() = default;
  explicit Profile2D(std::vector<Contour> contours);
  // One contour.
  explicit Profile2D(Contour points);

  bool operator==(const Profile2D&) const = default;

  // Ready-made outlines, centred on the origin and counter-clockwise. All throw GeometryError
  // on refused parameters.
  static Profile2D rectangle(Millimeters width, Millimeters depth);
  static Profile2D roundedRectangle(Millimeters width, Millimeters depth, Millimeters cornerRadius,
                                    const Tessellation& tessellation);
  static Profile2D circle(Millimeters radius, const Tessellation& tessellation);
  // A stadium along x.
  static Profile2D slot(Millimeters length, Millimeters width, const Tessellation& tessellation);
  // Point i lies at angle rotation + i × 360°/sides; 0 sides gives one empty contour.
  static Profile2D regularPolygon(std::int64_t sides, Millimeters circumradius, Degrees rotation);
  // 2 × points points alternating between the outer and inner radius, the first on +y.
  static Profile2D star(std::int64_t points, Millimeters outerRadius, Millimeters innerRadius);

  // Transforms; none of them checks or re-normalises.
  Profile2D rotated(Degrees angle) const;
  Profile2D translated(Millimeters x, Millimeters y) const;
  // A negative factor mirrors the profile and leaves its winding reversed.
  Profile2D scaled(double x, double y) const;
  // The given profiles' contours appended as holes (counter-clockwise ones are reversed).
  Profile2D addingHoles(const std::vector<Profile2D>& holes) const;
  // Duplicate points removed, outlines counter-clockwise and holes clockwise by even-odd depth.
  Profile2D normalizedWinding() const;
  // Mitred offset, vertex for vertex: a positive distance grows the material. Throws GeometryError.
  Profile2D offset(Millimeters distance) const;

  // Measures.
  SquareMillimeters signedArea() const;
  std::optional<Bounds> bounds() const;
  // True when no two edges cross (touching and collinear contact do not count).
  bool isSimple() const;

  // Checks shared by every operation that builds a solid from a profile; both throw GeometryError
  // named "profile".
  void validateContours() const;
  void validateShape() const;

  // Clean-up.
  std::vector<Contour> removingDuplicatePoints(double tolerance) const;
  static Contour removingCollinearPoints(const Contour& contour);
  Profile2D simplified() const;

  // Every point of the receiver lies within the tolerance of some edge of the other profile.
  bool liesOn(const Profile2D& other, double tolerance) const;

  // Throws GeometryError when a count does not fit the adapter's 32-bit counts.
  BridgeArrays bridgeArrays() const;
  // Triangles as indices into the concatenated points of all contours, in the orientation of the
  // contours. Throws GeometryError.
  std::vector<Triangle> triangulated() const;

  // Reads a polygon set made by the mesh library adapter. Throws GeometryError on counts outside
  // the adapter's contract.
  static std::vector<Contour> polygonSetContours(const zb_polygons* polygons);

  // Two contours made ready to be lofted point for point: with different point counts both are
  // resampled to the product of the counts (at most 8192), then `b` is turned to start at the
  // point whose offset from its centroid is nearest to that of a's first point. Throws
  // GeometryError named "top".
  static std::pair<Contour, Contour> matchContours(const Contour& a, const Contour& b);

  // Distance from p to the segment [a, b].
  static double segmentDistance(Point2D p, Point2D a, Point2D b);

  std::size_t hashValue() const;
};

// JSON: {"contours": [[{"x": n, "y": n}, ...], ...]}. Decoding accepts any content.
void to_json(nlohmann::json& json, const Profile2D& profile);
void from_json(const nlohmann::json& json, Profile2D& profile);

}  // namespace zelto

template <>
struct std::hash<zelto::Profile2D> {
  std::size_t operator()(const zelto::Profile2D& profile) const noexcept { return profile.hashValue(); }
};

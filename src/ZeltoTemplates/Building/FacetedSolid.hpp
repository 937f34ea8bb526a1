#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto {

// A solid drawn face by face instead of cut and joined by Booleans: flat faces given as regions
// of a plane and walls swept straight across it, welded where their points coincide exactly.
// Parts made of prisms stacked on one another (studs on a roof, a plate beside a knuckle) are
// drawn this way in a few milliseconds where every Boolean would cost tens.
//
// The caller draws a closed surface: every edge of a face is the edge of exactly one other face,
// point for point (an edge passing the corner of another face must carry that corner too).
// `solid` checks it and throws GeometryError otherwise.
class FacetedSolid {
 public:
  // Axes of a plane: the point (u, v) of a region at depth w lies at u·uAxis + v·vAxis + w·normal,
  // normal = uAxis × vAxis. Axes are unit vectors along the coordinate axes, so points stay exact.
  struct Frame {
    std::array<double, 3> uAxis;
    std::array<double, 3> vAxis;
    std::array<double, 3> normal() const;
  };
  // (x, y) at height z: faces drawn counter-clockwise look up.
  static const Frame horizontal;

  // The region of positive winding of `region` at depth `w`, looking towards +normal when
  // `facingNormal`, towards -normal otherwise; nothing for no contour. Throws the triangulation's
  // GeometryError.
  void addFace(const Frame& frame, const Profile2D& region, double w, bool facingNormal);
  // The walls of `contour` from depth `from` to `to` (from < to), looking away from the region on
  // the contour's left: outward for a counter-clockwise outline, into the hole for a clockwise one.
  void addWalls(const Frame& frame, const Profile2D::Contour& contour, double from, double to);
  // The same for every contour of `region`.
  void addWalls(const Frame& frame, const Profile2D& region, double from, double to);
  // One wall: the edge from `a` to `b`, swept from depth `from` to `to`, looking to the edge's right.
  void addWall(const Frame& frame, Point2D a, Point2D b, double from, double to);
  // The band joining `lower` at depth `from` to `upper` at `to` point for point (the same count),
  // looking as `addWalls` does: the side of a frustum or a countersink.
  void addBand(const Frame& frame, const Profile2D::Contour& lower, double from, const Profile2D::Contour& upper,
               double to);
  // `region`'s walls from `from` to `to` and its top at `to`, standing on a face drawn apart.
  void addStandingPrism(const Frame& frame, const Profile2D& region, double from, double to);

  // Every contour turned the other way: outlines become holes and holes outlines.
  static Profile2D reversed(const Profile2D& region);
  // The contours of all `regions` in one profile, as they stand.
  static Profile2D joined(const std::vector<Profile2D>& regions);

  // Throws GeometryError ("mesh") when an edge is not shared by exactly two faces in opposite
  // directions, and Solid::fromTriangles' errors.
  Solid solid() const;

 private:
  std::uint32_t vertex(const Frame& frame, Point2D point, double w);

  std::vector<Solid::RingPoint> vertices_;
  std::map<Solid::RingPoint, std::uint32_t> indices_;
  std::vector<Solid::Triangle> triangles_;
};

}  // namespace zelto

// Workshop features cut into a part or added onto it: holes, threads, grooves, slots, dovetails
// and notches. Each builds its tools from primitives, places them from the part's bounding box
// and combines them with the part in one Boolean (several tools in one batch subtraction).

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoGeometry/SegmentPlacement.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/SolidFeatureChecks.hpp"

namespace zelto {

namespace {

// How far a cutter reaches beyond each face it opens, so that no cutter face lies in a face of the
// part.
constexpr double overshoot = 1.0;

Millimeters thicknessOf(const BoundingBox& box) { return box.max.z - box.min.z; }

// "doit être inférieur à « headDiameter » (5.0 mm ≥ 5.0 mm)."
GeometryError notSmaller(const char* name, Millimeters value, const char* boundName, Millimeters bound) {
  return GeometryError::invalidParameter(name, std::string("doit être inférieur à « ") + boundName + " » (" +
                                                   value.description() + " ≥ " + bound.description() + ").");
}

// A point given by the caller becomes a translation: a non-finite one would reach the mesh library.
void requireFinitePoint(Point2D point, const char* xName, const char* yName) {
  requireFinite(point.x, xName);
  requireFinite(point.y, yName);
}

// A tool built along local x and centred on the origin, turned to the segment and lifted to z0.
Solid placed(const Solid& tool, const SegmentPlacement& placement, Millimeters z0) {
  return tool.rotated(0.0, 0.0, placement.angle).translated(placement.midpoint.x, placement.midpoint.y, z0);
}

Solid throughHoleCutter(Point2D at, Millimeters diameter, const BoundingBox& box, const Tessellation& tessellation) {
  return Solid::cylinder(diameter / 2.0, thicknessOf(box) + 2.0 * overshoot, tessellation)
      .translated(at.x, at.y, box.min.z - overshoot);
}

}  // namespace

Solid Solid::drillingThroughHole(Point2D at, Millimeters diameter, const Tessellation& tessellation) const {
  requirePositive(diameter, "diameter");
  const BoundingBox box = requireNonEmptyBounds(*this);
  requireFinitePoint(at, "at.x", "at.y");
  return subtracting(throughHoleCutter(at, diameter, box, tessellation));
}

Solid Solid::drillingBlindHole(Point2D at, Millimeters diameter, Millimeters depth, SolidFace from,
                               const Tessellation& tessellation) const {
  requirePositive(diameter, "diameter");
  requirePositive(depth, "depth");
  const BoundingBox box = requireNonEmptyBounds(*this);
  if (!(depth.value < thicknessOf(box).value)) {
    throw GeometryError::invalidParameter("depth", "atteint ou dépasse l'épaisseur : utiliser un trou traversant.");
  }
  requireFinitePoint(at, "at.x", "at.y");
  const Millimeters base = from == SolidFace::top ? box.max.z - depth : box.min.z - overshoot;
  return subtracting(Solid::cylinder(diameter / 2.0, depth + overshoot, tessellation).translated(at.x, at.y, base));
}

Solid Solid::drillingCountersunkHole(Point2D at, Millimeters diameter, Millimeters headDiameter,
                                     Degrees countersinkAngle, const Tessellation& tessellation) const {
  if (!(diameter.value < headDiameter.value)) throw notSmaller("diameter", diameter, "headDiameter", headDiameter);
  if (!(countersinkAngle.value > 0.0 && countersinkAngle.value < 180.0)) {
    throw GeometryError::invalidParameter("countersinkAngle", "doit être compris entre 0 et 180° exclus.");
  }
  const BoundingBox box = requireNonEmptyBounds(*this);
  // The angle is the cone's full included angle: 90° sinks by half the difference of the diameters.
  const Millimeters sinkDepth((headDiameter.value - diameter.value) / 2.0 /
                              std::tan(Degrees(countersinkAngle.value / 2.0).radians()));
  if (!(sinkDepth.value < thicknessOf(box).value)) {
    throw GeometryError::invalidParameter("headDiameter", "la fraisure traverse la pièce.");
  }
  requirePositive(diameter, "diameter");
  requireFinitePoint(at, "at.x", "at.y");
  const Solid hole = throughHoleCutter(at, diameter, box, tessellation);
  const Solid cone = Solid::frustum(diameter / 2.0, headDiameter / 2.0, sinkDepth, tessellation)
                         .translated(at.x, at.y, box.max.z - sinkDepth);
  // The cone ends exactly at the top face; the cap carries the opening beyond it.
  const Solid cap = Solid::cylinder(headDiameter / 2.0, overshoot, tessellation).translated(at.x, at.y, box.max.z);
  return batchBoolean({*this, hole, cone, cap}, BooleanOperation::subtract);
}

Solid Solid::drillingCounterboredHole(Point2D at, Millimeters diameter, Millimeters headDiameter, Millimeters headDepth,
                                      const Tessellation& tessellation) const {
  if (!(diameter.value < headDiameter.value)) throw notSmaller("diameter", diameter, "headDiameter", headDiameter);
  requirePositive(headDepth, "headDepth");
  const BoundingBox box = requireNonEmptyBounds(*this);
  if (!(headDepth.value < thicknessOf(box).value)) {
    throw GeometryError::invalidParameter("headDepth", "le lamage traverse la pièce.");
  }
  requirePositive(diameter, "diameter");
  requireFinitePoint(at, "at.x", "at.y");
  const Solid holed = subtracting(throughHoleCutter(at, diameter, box, tessellation));
  const Solid head = Solid::cylinder(headDiameter / 2.0, headDepth + overshoot, tessellation)
                         .translated(at.x, at.y, box.max.z - headDepth);
  return holed.subtracting(head);
}

Solid Solid::tappingThread(Point2D at, MetricSize size, std::optional<Millimeters> depth, Millimeters clearance,
                           const Tessellation& tessellation) const {
  requireNonNegative(clearance, "clearance");
  const BoundingBox box = requireNonEmptyBounds(*this);
  const Millimeters pitch = ReferenceTables::coarsePitch(size);
  // The thread reaches one pitch beyond each face it opens, so that its flanks run out cleanly.
  Millimeters z0 = box.min.z - pitch;
  if (depth) {
    requirePositive(*depth, "depth");
    if (!(depth->value < thicknessOf(box).value)) {
      throw GeometryError::invalidParameter("depth", "atteint ou dépasse l'épaisseur : laisser nil pour traverser.");
    }
    z0 = box.max.z - *depth;
  }
  requireFinitePoint(at, "at.x", "at.y");
  const Millimeters length = box.max.z + pitch - z0;
  const Solid rod = Solid::threadedRod(nominalDiameter(size), pitch, length, clearance, tessellation);
  return subtracting(rod.translated(at.x, at.y, z0));
}

Solid Solid::cuttingGroove(Point2D from, Point2D to, Millimeters width, Millimeters depth) const {
  requirePositive(width, "width");
  requirePositive(depth, "depth");
  const BoundingBox box = requireNonEmptyBounds(*this);
  const SegmentPlacement placement = segmentPlacement(from, to);
  const Solid cutter = Solid::box(placement.length, width, depth + overshoot);
  return subtracting(placed(cutter, placement, box.max.z - depth));
}

Solid Solid::cuttingTSlot(Point2D from, Point2D to, Millimeters neckWidth, Millimeters neckDepth, Millimeters slotWidth,
                          Millimeters slotDepth) const {
  requirePositive(neckDepth, "neckDepth");
  requirePositive(slotDepth, "slotDepth");
  requirePositive(neckWidth, "neckWidth");
  if (!(neckWidth.value < slotWidth.value)) throw notSmaller("neckWidth", neckWidth, "slotWidth", slotWidth);
  const BoundingBox box = requireNonEmptyBounds(*this);
  if (!((neckDepth + slotDepth).value < thicknessOf(box).value)) {
    throw GeometryError::invalidParameter("slotDepth", "la rainure traverse la pièce.");
  }
  const SegmentPlacement placement = segmentPlacement(from, to);
  const Solid neck =
      placed(Solid::box(placement.length, neckWidth, neckDepth + overshoot), placement, box.max.z - neckDepth);
  const Solid slot =
      placed(Solid::box(placement.length, slotWidth, slotDepth), placement, box.max.z - neckDepth - slotDepth);
  return batchBoolean({*this, neck, slot}, BooleanOperation::subtract);
}

Solid Solid::addingDovetail(DovetailKind kind, Point2D from, Point2D to, Millimeters narrowWidth, Millimeters height,
                            Degrees angle) const {
  requirePositive(narrowWidth, "narrowWidth");
  requirePositive(height, "height");
  if (!(angle.value > 10.0 && angle.value < 90.0)) {
    throw GeometryError::invalidParameter("angle", "doit être compris entre 10° et 90° exclus.");
  }
  const BoundingBox box = requireNonEmptyBounds(*this);
  const double wideWidth = narrowWidth.value + 2.0 * height.value / std::tan(angle.radians());
  const auto prism = [](double length, double footWidth, double headWidth, double h) {
    const double x = length / 2.0;
    return Solid::hull(std::vector<Vector3D>{{-x, -footWidth / 2.0, 0.0},
                                             {x, -footWidth / 2.0, 0.0},
                                             {x, footWidth / 2.0, 0.0},
                                             {-x, footWidth / 2.0, 0.0},
                                             {-x, -headWidth / 2.0, h},
                                             {x, -headWidth / 2.0, h},
                                             {x, headWidth / 2.0, h},
                                             {-x, headWidth / 2.0, h}});
  };
  if (kind == DovetailKind::rail) {
    const SegmentPlacement placement = segmentPlacement(from, to);
    // Narrow at its foot on the top face, wide at its head.
    const Solid rail = prism(placement.length.value, narrowWidth.value, wideWidth, height.value);
    return union_(placed(rail, placement, box.max.z));
  }
  if (!(height.value < thicknessOf(box).value)) {
    throw GeometryError::invalidParameter("height", "la rainure traverse la pièce.");
  }
  const SegmentPlacement placement = segmentPlacement(from, to);
  // The rail turned upside down: wide at the bottom, narrow at the mouth in the top face.
  const Solid cutter =
      placed(prism(placement.length.value, wideWidth, narrowWidth.value, height.value), placement, box.max.z - height);
  // The cutter's mouth lies in the top face; the opening carries the cut 1 mm above it.
  const Solid opening = placed(Solid::box(placement.length, narrowWidth, 0.1 + overshoot), placement, box.max.z - 0.1);
  return batchBoolean({*this, cutter, opening}, BooleanOperation::subtract);
}

Solid Solid::cuttingSlot(Point2D at, Millimeters length, Millimeters width, Degrees angle,
                         const Tessellation& tessellation) const {
  const BoundingBox box = requireNonEmptyBounds(*this);
  const Profile2D outline = Profile2D::slot(length, width, tessellation).rotated(angle).translated(at.x, at.y);
  const Solid cutter = Solid::extrude(outline, thicknessOf(box) + 2.0 * overshoot, Degrees(0.0), {1.0, 1.0}, 0);
  return subtracting(cutter.translated(0.0, 0.0, box.min.z - overshoot));
}

Solid Solid::cuttingNotch(SolidEdge edge, Millimeters offset, Millimeters width, Millimeters depth,
                          std::optional<Millimeters> height) const {
  requirePositive(width, "width");
  requirePositive(depth, "depth");
  const BoundingBox box = requireNonEmptyBounds(*this);
  if (height) requirePositive(*height, "height");
  requireFinite(offset, "offset");
  const Millimeters z0 = height ? box.max.z - *height : box.min.z - overshoot;
  const Millimeters cutterHeight = box.max.z + overshoot - z0;
  const Millimeters across = depth + overshoot;
  const Millimeters middleX = (box.min.x + box.max.x) / 2.0 + offset;
  const Millimeters middleY = (box.min.y + box.max.y) / 2.0 + offset;
  // The cutter runs from `depth` inside the side to 1 mm outside it.
  switch (edge) {
    case SolidEdge::front:
      return subtracting(
          Solid::box(width, across, cutterHeight).translated(middleX, box.min.y - overshoot + across / 2.0, z0));
    case SolidEdge::back:
      return subtracting(
          Solid::box(width, across, cutterHeight).translated(middleX, box.max.y - depth + across / 2.0, z0));
    case SolidEdge::left:
      return subtracting(
          Solid::box(across, width, cutterHeight).translated(box.min.x - overshoot + across / 2.0, middleY, z0));
    case SolidEdge::right:
      return subtracting(
          Solid::box(across, width, cutterHeight).translated(box.max.x - depth + across / 2.0, middleY, z0));
  }
  throw GeometryError::invalidParameter("edge", "n'est pas un côté connu.");
}

}  // namespace zelto

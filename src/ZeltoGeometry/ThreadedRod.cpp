#include "ZeltoGeometry/ThreadedRod.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"

namespace zelto {

namespace {

using std::numbers::pi;
constexpr double halfSqrt3 = 0.8660254037844386;
constexpr std::int64_t minimumProfilePoints = 48;
constexpr double sectionsPerTurn = 24.0;
constexpr double largestCount = static_cast<double>(std::numeric_limits<std::int32_t>::max());

// The radius of the thread at axial phase v in [0, pitch): crest p/8 wide, root p/4 wide and two
// flanks 5p/16 long that drop by the thread depth (the 60° thread angle).
double radiusAtPhase(double v, double pitch, double crest, double depth, double root) {
  const double flank = 5.0 * pitch / 16.0;
  if (v < pitch / 16.0) {
    return crest;
  }
  if (v < 6.0 * pitch / 16.0) {
    return crest - depth * (v - pitch / 16.0) / flank;
  }
  if (v < 10.0 * pitch / 16.0) {
    return root;
  }
  if (v < 15.0 * pitch / 16.0) {
    return root + depth * (v - 10.0 * pitch / 16.0) / flank;
  }
  return crest;
}

}  // namespace

ThreadedRod ThreadedRod::layout(Millimeters diameter, Millimeters pitch, Millimeters length, Millimeters radialOffset,
                                const Tessellation& tessellation) {
  requirePositive(diameter, "diameter");
  requirePositive(pitch, "pitch");
  requirePositive(length, "length");
  requireFinite(radialOffset, "radialOffset");

  const double p = pitch.value;
  const double crest = diameter.value / 2.0 + radialOffset.value;
  const double root = crest + p * -halfSqrt3 * 5.0 * 0.125;
  const double depth = crest - root;
  if (!(root > 0.0)) {
    throw GeometryError::invalidParameter("pitch", "trop grand pour ce diamètre.");
  }

  // The section count decides the size of the mesh, so it is bounded before anything is made:
  // the vertices of all sections and the twice as many triangles must stay countable in 32 bits,
  // the bound the extrusion itself applies.
  const std::int64_t points = std::max(minimumProfilePoints, tessellation.segmentsForRadius(Millimeters(crest)));
  const double turns = length.value / p;
  const double sections = std::max(1.0, std::ceil(turns * sectionsPerTurn));
  if (!(sections <= largestCount) || !(2.0 * (sections + 2.0) * static_cast<double>(points) <= largestCount)) {
    throw GeometryError::invalidParameter("length", "trop de sections pour être construit.");
  }

  std::vector<Point2D> contour;
  contour.reserve(static_cast<std::size_t>(points));
  for (std::int64_t i = 0; i < points; ++i) {
    const double theta = static_cast<double>(i) * 2.0 * pi / static_cast<double>(points);
    // The phase falls as the angle grows, which makes the twisted extrusion right-handed.
    const double phase = std::fmod(p + std::fmod(theta * -p / (2.0 * pi), p), p);
    const double radius = radiusAtPhase(phase, p, crest, depth, root);
    contour.push_back(Point2D{Millimeters(radius * std::cos(theta)), Millimeters(radius * std::sin(theta))});
  }

  ThreadedRod rod;
  rod.crossSection = Profile2D(std::move(contour));
  rod.length = length;
  rod.twist = Degrees(turns * 360.0);
  rod.divisions = static_cast<std::int32_t>(sections);
  return rod;
}

}  // namespace zelto

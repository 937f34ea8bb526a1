#include "ZeltoTemplates/Recipes/RecipeWorkEstimate.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>

#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {
namespace {

using Op = RecipeOperation;
using Corners = std::array<double, 3>;

// Recipes build every curve with the standard tessellation.
double segments(double radius) {
  return static_cast<double>(Tessellation::standard.segmentsForRadius(Millimeters(radius)));
}

// The tool of an edge treatment or a shell comes from the part's section, far smaller than the part:
// half of it is a generous share.
constexpr double sectionToolShare = 0.5;
// An engraved character: its glyph outline extruded, a few hundred triangles even for curved
// letters at the largest sizes. Counted per byte of the text, which is at least one per character.
constexpr double trianglesPerTextByte = 600.0;

RecipeWorkEstimate standing(double triangles, double halfX, double halfY, double height) {
  RecipeWorkEstimate estimate;
  estimate.triangles = triangles;
  estimate.low = {-halfX, -halfY, 0.0};
  estimate.high = {halfX, halfY, height};
  return estimate;
}

// A round solid of `radius` standing on z = 0: its side and its two caps.
RecipeWorkEstimate roundSolid(double radius, double height, double trianglesPerSegment) {
  return standing(trianglesPerSegment * segments(radius), radius, radius, height);
}

// A profile extruded to `height`: two triangles per edge on the sides, about one per point in each cap.
RecipeWorkEstimate extruded(const std::vector<Point2D>& points, double height) {
  RecipeWorkEstimate estimate = standing(4.0 * static_cast<double>(points.size()), 0.0, 0.0, height);
  estimate.low[0] = estimate.low[1] = std::numeric_limits<double>::infinity();
  estimate.high[0] = estimate.high[1] = -std::numeric_limits<double>::infinity();
  for (const Point2D& point : points) {
    estimate.low[0] = std::min(estimate.low[0], point.x.value);
    estimate.low[1] = std::min(estimate.low[1], point.y.value);
    estimate.high[0] = std::max(estimate.high[0], point.x.value);
    estimate.high[1] = std::max(estimate.high[1], point.y.value);
  }
  return estimate;
}

std::vector<Point2D> pointsOf(const Profile2D& profile) {
  std::vector<Point2D> points;
  for (const auto& contour : profile.contours) points.insert(points.end(), contour.begin(), contour.end());
  return points;
}

RecipeWorkEstimate revolved(const Profile2D& profile, double angle) {
  const std::vector<Point2D> points = pointsOf(profile);
  double reach = 0.0;
  double bottom = std::numeric_limits<double>::infinity();
  double top = -std::numeric_limits<double>::infinity();
  for (const Point2D& point : points) {
    reach = std::max(reach, point.x.value);
    bottom = std::min(bottom, point.y.value);
    top = std::max(top, point.y.value);
  }
  // One ring of profile points per segment of the full circle, whatever the angle, and the two end
  // caps of a partial turn.
  const double count = static_cast<double>(points.size());
  RecipeWorkEstimate estimate =
      standing(2.0 * count * segments(reach) + (angle < 360.0 ? 2.0 * count : 0.0), reach, reach, 0.0);
  estimate.low[2] = bottom;
  estimate.high[2] = top;
  return estimate;
}

bool overlapInside(const RecipeWorkEstimate& a, const RecipeWorkEstimate& b) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (!(a.low[i] < b.high[i] && b.low[i] < a.high[i])) return false;
  }
  return true;
}

bool touch(const RecipeWorkEstimate& a, const RecipeWorkEstimate& b) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (!(a.low[i] <= b.high[i] && b.low[i] <= a.high[i])) return false;
  }
  return true;
}

void include(RecipeWorkEstimate& estimate, const RecipeWorkEstimate& other) {
  for (std::size_t i = 0; i < 3; ++i) {
    estimate.low[i] = std::min(estimate.low[i], other.low[i]);
    estimate.high[i] = std::max(estimate.high[i], other.high[i]);
  }
}

RecipeWorkEstimate shifted(RecipeWorkEstimate estimate, const Corners& by) {
  for (std::size_t i = 0; i < 3; ++i) {
    estimate.low[i] += by[i];
    estimate.high[i] += by[i];
  }
  return estimate;
}

Corners turned(const Corners& p, double xDegrees, double yDegrees, double zDegrees) {
  const double ax = Degrees(xDegrees).radians();
  const double ay = Degrees(yDegrees).radians();
  const double az = Degrees(zDegrees).radians();
  const Corners a{p[0], p[1] * std::cos(ax) - p[2] * std::sin(ax), p[1] * std::sin(ax) + p[2] * std::cos(ax)};
  const Corners b{a[0] * std::cos(ay) + a[2] * std::sin(ay), a[1], -a[0] * std::sin(ay) + a[2] * std::cos(ay)};
  return {b[0] * std::cos(az) - b[1] * std::sin(az), b[0] * std::sin(az) + b[1] * std::cos(az), b[2]};
}

// The box of the input's box turned about the origin, x first, then y, then z.
RecipeWorkEstimate rotatedAbout(const RecipeWorkEstimate& input, Corners centre, double x, double y, double z) {
  RecipeWorkEstimate estimate = input;
  estimate.low.fill(std::numeric_limits<double>::infinity());
  estimate.high.fill(-std::numeric_limits<double>::infinity());
  for (int corner = 0; corner < 8; ++corner) {
    Corners p{};
    for (std::size_t i = 0; i < 3; ++i) p[i] = ((corner >> i) & 1) != 0 ? input.high[i] : input.low[i];
    for (std::size_t i = 0; i < 3; ++i) p[i] -= centre[i];
    Corners q = turned(p, x, y, z);
    for (std::size_t i = 0; i < 3; ++i) {
      q[i] += centre[i];
      estimate.low[i] = std::min(estimate.low[i], q[i]);
      estimate.high[i] = std::max(estimate.high[i], q[i]);
    }
  }
  return estimate;
}

// A Boolean of its inputs: every input that touches another is corefined.
RecipeWorkEstimate combined(Op operation, const std::vector<RecipeWorkEstimate>& inputs) {
  RecipeWorkEstimate estimate = inputs.front();
  estimate.triangles = 0.0;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    estimate.triangles += inputs[i].triangles;
    const bool touching = std::any_of(inputs.begin(), inputs.end(), [&](const RecipeWorkEstimate& other) {
      return &other != &inputs[i] && touch(other, inputs[i]);
    });
    if (touching) estimate.corefined += inputs[i].triangles;
    if (operation == Op::union_) include(estimate, inputs[i]);
    if (operation == Op::intersection) {
      for (std::size_t axis = 0; axis < 3; ++axis) {
        estimate.low[axis] = std::max(estimate.low[axis], inputs[i].low[axis]);
        estimate.high[axis] = std::min(estimate.high[axis], inputs[i].high[axis]);
      }
    }
  }
  return estimate;
}

// The input with a tool of `tool` triangles cut from it or added to it, where it stands.
RecipeWorkEstimate treated(const RecipeWorkEstimate& input, double tool) {
  RecipeWorkEstimate estimate = input;
  estimate.triangles = input.triangles + tool;
  estimate.corefined = input.triangles + tool;
  estimate.overlapping = 0.0;
  return estimate;
}

RecipeWorkEstimate copied(const RecipeWorkEstimate& input, const std::vector<RecipeWorkEstimate>& copies) {
  RecipeWorkEstimate estimate = input;
  const auto count = static_cast<double>(copies.size());
  estimate.triangles = count * input.triangles;
  estimate.corefined = 0.0;
  estimate.overlapping = 0.0;
  for (const RecipeWorkEstimate& copy : copies) include(estimate, copy);
  return estimate;
}

RecipeWorkEstimate linearCopies(const RecipeWorkEstimate& input, std::int64_t count, const Corners& spacing) {
  std::vector<RecipeWorkEstimate> copies;
  for (std::int64_t i = 0; i < count; ++i) {
    const auto k = static_cast<double>(i);
    copies.push_back(shifted(input, {spacing[0] * k, spacing[1] * k, spacing[2] * k}));
  }
  RecipeWorkEstimate estimate = copied(input, copies);
  if (count > 1 && touch(copies[0], copies[1])) estimate.corefined = estimate.triangles;
  // Copies k apart overlap the same way wherever they are in the row: count - k such pairs.
  for (std::int64_t k = 1; k < count && overlapInside(copies[0], copies[static_cast<std::size_t>(k)]); ++k) {
    estimate.overlapping += static_cast<double>(count - k) * input.triangles;
  }
  return estimate;
}

RecipeWorkEstimate circularCopies(const RecipeWorkEstimate& input, std::int64_t count, double x, double y) {
  std::vector<RecipeWorkEstimate> copies;
  for (std::int64_t i = 0; i < count; ++i) {
    const double angle = 360.0 * static_cast<double>(i) / static_cast<double>(count);
    copies.push_back(i == 0 ? input : rotatedAbout(input, {x, y, 0.0}, 0.0, 0.0, angle));
  }
  RecipeWorkEstimate estimate = copied(input, copies);
  if (count > 1 && touch(copies[0], copies[1])) estimate.corefined = estimate.triangles;
  // Around a full turn, copies k apart overlap alike: count such pairs for each k, each counted
  // from both ends.
  for (std::int64_t k = 1; k < count; ++k) {
    if (overlapInside(copies[0], copies[static_cast<std::size_t>(k)])) {
      estimate.overlapping += static_cast<double>(count) * input.triangles / 2.0;
    }
  }
  return estimate;
}

}  // namespace

RecipeWorkEstimate RecipeWorkEstimate::of(const RecipeStep& step, const std::vector<RecipeWorkEstimate>& inputs) {
  const double x = step.x.value_or(0.0);
  const double y = step.y.value_or(0.0);
  const double z = step.z.value_or(0.0);
  switch (step.operation) {
    case Op::box:
      return standing(12.0, *step.width / 2, *step.depth / 2, *step.height);
    case Op::hexPrism: {
      const double corner = *step.width / std::sqrt(3.0);
      return standing(24.0, corner, corner, *step.height);
    }
    case Op::cylinder:
      return roundSolid(*step.radius, *step.height, 4.0);
    case Op::cone:
      return roundSolid(*step.radius, *step.height, 2.0);
    case Op::tube:
      return roundSolid(*step.radius, *step.height, 8.0);
    case Op::sphere: {
      // Rings of the full count from pole to pole.
      RecipeWorkEstimate estimate = roundSolid(*step.radius, 2.0 * *step.radius, 0.0);
      estimate.triangles = segments(*step.radius) * segments(*step.radius);
      return estimate;
    }
    case Op::outline: {
      std::vector<Point2D> points;
      for (std::size_t i = 0; i + 1 < step.points->size(); i += 2) {
        points.push_back(Point2D{(*step.points)[i], (*step.points)[i + 1]});
      }
      return extruded(points, *step.height);
    }
    case Op::extrude:
      return extruded(pointsOf(*step.profile), *step.height);
    case Op::revolve:
      return revolved(*step.profile, *step.angle);
    case Op::union_:
    case Op::difference:
    case Op::intersection:
      return combined(step.operation, inputs);
    case Op::translate: {
      RecipeWorkEstimate estimate = shifted(inputs.front(), {x, y, z});
      estimate.corefined = estimate.overlapping = 0.0;
      return estimate;
    }
    case Op::rotate: {
      RecipeWorkEstimate estimate = rotatedAbout(inputs.front(), {0.0, 0.0, 0.0}, x, y, z);
      estimate.corefined = estimate.overlapping = 0.0;
      return estimate;
    }
    case Op::hole:
      return treated(inputs.front(), 4.0 * segments(*step.radius));
    case Op::chamfer:
    case Op::fillet:
    case Op::shell:
      return treated(inputs.front(), sectionToolShare * inputs.front().triangles);
    case Op::engrave:
      return treated(inputs.front(), trianglesPerTextByte * static_cast<double>(step.text->size()));
    case Op::linearPattern:
      return linearCopies(inputs.front(), *step.count, {x, y, z});
    case Op::circularPattern:
      return circularCopies(inputs.front(), *step.count, x, y);
  }
  return {};
}

}  // namespace zelto

#include "ZeltoGeometry/Solid.hpp"

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/SegmentPlacement.hpp"

namespace zelto {

namespace {

// The adapter counts solids in 32 bits, so no pattern may hold more copies.
constexpr std::int64_t maximumCopies = INT32_MAX;

void requireCopiesFit(std::int64_t copies, std::string_view name) {
  if (copies > maximumCopies) {
    throw GeometryError::invalidParameter(std::string(name), "doit valoir au plus " + std::to_string(maximumCopies) +
                                                                 " copies en tout (reçu " + std::to_string(copies) +
                                                                 ").");
  }
}

}  // namespace

Solid Solid::addingRib(Point2D from, Point2D to, Millimeters thickness, Millimeters height, Millimeters baseZ) const {
  requirePositive(thickness, "thickness");
  requirePositive(height, "height");
  requireFinite(baseZ, "baseZ");
  const SegmentPlacement placement = segmentPlacement(from, to);
  const Solid rib = Solid::box(placement.length, thickness, height)
                        .rotated(Degrees(0.0), Degrees(0.0), placement.angle)
                        .translated(placement.midpoint.x, placement.midpoint.y, baseZ);
  return union_(rib);
}

Solid Solid::addingGusset(Vector3D at, Degrees facing, Millimeters size, Millimeters thickness) const {
  requirePositive(size, "size");
  requirePositive(thickness, "thickness");
  requireFiniteAngle(facing, "facing");
  // The upright face goes into the plane y = 0 and the foot runs out along +y before turning.
  const Solid gusset = Solid::wedge(thickness, size, size)
                           .translated(Millimeters(0.0), size / 2.0, Millimeters(0.0))
                           .rotated(Degrees(0.0), Degrees(0.0), Degrees(facing.value - 90.0))
                           .translated(at);
  return union_(gusset);
}

Solid Solid::linearPattern(std::int64_t count, Vector3D spacing) const {
  requireAtLeast(count, 1, "count");
  requireCopiesFit(count, "count");
  std::vector<Solid> copies{*this};
  copies.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 1; i < count; ++i) {
    const double step = static_cast<double>(i);
    copies.push_back(translated(spacing.x * step, spacing.y * step, spacing.z * step));
  }
  return Solid::batchBoolean(copies, zbAdd);
}

Solid Solid::gridPattern(std::int64_t columns, std::int64_t rows, Millimeters columnSpacing,
                         Millimeters rowSpacing) const {
  requireAtLeast(columns, 1, "columns");
  requireAtLeast(rows, 1, "rows");
  requireCopiesFit(columns, "columns");
  requireCopiesFit(rows, "rows");
  requireCopiesFit(columns * rows, "rows");  // both fit in 32 bits, so the product fits in 64
  std::vector<Solid> copies;
  copies.reserve(static_cast<std::size_t>(columns * rows));
  for (std::int64_t row = 0; row < rows; ++row) {
    for (std::int64_t column = 0; column < columns; ++column) {
      if (row == 0 && column == 0) {
        copies.push_back(*this);
      } else {
        copies.push_back(translated(columnSpacing * static_cast<double>(column),
                                    rowSpacing * static_cast<double>(row), Millimeters(0.0)));
      }
    }
  }
  return Solid::batchBoolean(copies, zbAdd);
}

Solid Solid::circularPattern(std::int64_t count, Point2D around, Degrees totalAngle) const {
  requireAtLeast(count, 1, "count");
  if (!(totalAngle.value > 0.0 && totalAngle.value <= 360.0)) {
    throw GeometryError::invalidParameter("totalAngle", "doit être compris entre 0 (exclu) et 360°.");
  }
  requireCopiesFit(count, "count");
  // A full turn spreads the copies without doubling the first; an arc ends on its last copy.
  const std::int64_t divisor = (totalAngle.value == 360.0 || count == 1) ? count : count - 1;
  const double step = totalAngle.value / static_cast<double>(divisor);
  std::vector<Solid> copies{*this};
  copies.reserve(static_cast<std::size_t>(count));
  const Solid centred = translated(-around.x, -around.y, Millimeters(0.0));
  for (std::int64_t i = 1; i < count; ++i) {
    copies.push_back(centred.rotated(Degrees(0.0), Degrees(0.0), Degrees(static_cast<double>(i) * step))
                         .translated(around.x, around.y, Millimeters(0.0)));
  }
  return Solid::batchBoolean(copies, zbAdd);
}

Solid Solid::addingText(std::string_view text, TextStyle style, Point2D at, Millimeters size, Millimeters depth,
                        Degrees rotation, std::string_view fontName, const Tessellation& tessellation) const {
  requirePositive(depth, "depth");
  const std::optional<BoundingBox> box = boundingBox();
  if (!box) {
    throw GeometryError::invalidParameter("solid", "le solide est vide.");
  }
  const Millimeters top = box->max.z;
  Millimeters height = depth;
  Millimeters base = top;
  if (style == TextStyle::engraved) {
    if (!(depth < top - box->min.z)) {
      throw GeometryError::invalidParameter("depth", "la gravure traverse la pièce.");
    }
    // The cutter reaches 1 mm above the top face so that no face of it lies in the part's.
    height = depth + Millimeters(1.0);
    base = top - depth;
  }
  const Solid lettering = Solid::text(text, fontName, size, height, tessellation)
                              .rotated(Degrees(0.0), Degrees(0.0), rotation)
                              .translated(at.x, at.y, base);
  return style == TextStyle::engraved ? subtracting(lettering) : union_(lettering);
}

}  // namespace zelto

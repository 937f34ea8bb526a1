// Linear, grid and circular patterns: every copy is made first and all are united in one batch
// union, which the mesh library resolves far faster than a chain of pairwise unions.

#include <string>
#include <vector>

#include "ZeltoFoundation/Text/NumberText.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto {

namespace {

// Counts come from recipes and other outside callers; every copy costs memory and union time, so
// the total is bounded before anything is allocated.
void requireFewEnoughCopies(bool tooMany, std::string_view name) {
  if (tooMany) {
    throw GeometryError::invalidParameter(
        std::string(name), "le motif ne peut compter plus de " + integerText(Solid::maximumPatternCopies) + " copies.");
  }
}

}  // namespace

Solid Solid::linearPattern(std::int64_t count, const Vector3D& spacing) const {
  requireAtLeast(count, 1, "count");
  requireFewEnoughCopies(count > maximumPatternCopies, "count");
  std::vector<Solid> copies;
  copies.reserve(static_cast<std::size_t>(count));
  copies.push_back(*this);
  for (std::int64_t i = 1; i < count; ++i) {
    const auto step = static_cast<double>(i);
    copies.push_back(translated(spacing.x * step, spacing.y * step, spacing.z * step));
  }
  return batchBoolean(copies, BooleanOperation::add);
}

Solid Solid::gridPattern(std::int64_t columns, std::int64_t rows, Millimeters columnSpacing,
                         Millimeters rowSpacing) const {
  requireAtLeast(columns, 1, "columns");
  requireAtLeast(rows, 1, "rows");
  // Both are at least 1, so the division cannot overflow where the product could.
  requireFewEnoughCopies(columns > maximumPatternCopies / rows, "rows");
  std::vector<Solid> copies;
  copies.reserve(static_cast<std::size_t>(columns * rows));
  for (std::int64_t row = 0; row < rows; ++row) {
    for (std::int64_t column = 0; column < columns; ++column) {
      if (row == 0 && column == 0) {
        copies.push_back(*this);
        continue;
      }
      copies.push_back(translated(columnSpacing * static_cast<double>(column), rowSpacing * static_cast<double>(row),
                                  Millimeters(0.0)));
    }
  }
  return batchBoolean(copies, BooleanOperation::add);
}

Solid Solid::circularPattern(std::int64_t count, Point2D around, Degrees totalAngle) const {
  requireAtLeast(count, 1, "count");
  if (!(totalAngle.value > 0.0 && totalAngle.value <= 360.0)) {
    throw GeometryError::invalidParameter("totalAngle", "doit être compris entre 0 (exclu) et 360°.");
  }
  requireFewEnoughCopies(count > maximumPatternCopies, "count");
  // A full turn spreads the copies without doubling the first one; an arc ends on its last copy.
  const std::int64_t divisor = (totalAngle.value == 360.0 || count == 1) ? count : count - 1;
  const double step = totalAngle.value / static_cast<double>(divisor);
  std::vector<Solid> copies;
  copies.reserve(static_cast<std::size_t>(count));
  copies.push_back(*this);
  const Solid centred = translated(-around.x, -around.y, Millimeters(0.0));
  for (std::int64_t i = 1; i < count; ++i) {
    copies.push_back(centred.rotated(Degrees(0.0), Degrees(0.0), Degrees(static_cast<double>(i) * step))
                         .translated(around.x, around.y, Millimeters(0.0)));
  }
  return batchBoolean(copies, BooleanOperation::add);
}

}  // namespace zelto

#include "ZeltoTemplates/Building/Placement.hpp"

#include <cstddef>
#include <optional>
#include <utility>

namespace zelto {

Profile2D polygonProfile(std::vector<Point2D> points) { return Profile2D(std::move(points)); }

std::vector<double> spacedPositions(std::int64_t count, double from, double to) {
  if (count <= 0) {
    return {};
  }
  if (count == 1) {
    return {(from + to) * 0.5};
  }
  const double step = (to - from) / static_cast<double>(count - 1);
  std::vector<double> positions;
  positions.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    positions.push_back(from + step * static_cast<double>(i));
  }
  return positions;
}

Solid turnedExtrusion(const Profile2D& profile, Millimeters height, Degrees aboutX, Degrees aboutY, Degrees aboutZ) {
  return Solid::extrude(profile, height).rotated(aboutX, aboutY, aboutZ);
}

Solid laidBeside(const Solid& box, const Solid& lid) {
  const std::optional<BoundingBox> boxBounds = box.boundingBox();
  const std::optional<BoundingBox> lidBounds = lid.boundingBox();
  if (!boxBounds || !lidBounds) {
    return lid.union_(box);
  }
  return lid.translated(boxBounds->max.x + lidGap - lidBounds->min.x, 0, -lidBounds->min.z).union_(box);
}

}  // namespace zelto

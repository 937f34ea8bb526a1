#include "ZeltoApp/Photo/PhotoDesigns.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Model/LocalizedText.hpp"
#include "ZeltoTemplates/Model/ParameterSchema.hpp"

namespace zelto {

namespace photoDesigns {

constexpr const char* textDomain = "ZeltoApp";

std::string title(const char* key) { return LocalizedText::inDomain(textDomain, key).string(); }

std::int64_t gridUnits(double size, double clearance) {
  const double units = std::ceil(((size + 2 * clearance) + 0.5 + 2.4) / 42);
  if (!(units >= 1)) {
    return 1;
  }
  return units > 8 ? 8 : static_cast<std::int64_t>(units);
}

// Each point's distance from the centre lines grown by the ratio of the grown to the measured side.
PhotoPolygon scaledOutline(const PhotoMeasurement& measurement, double clearance) {
  const double sx = (measurement.length + 2 * clearance) / std::max(measurement.length, 0.1);
  const double sy = (measurement.width + 2 * clearance) / std::max(measurement.width, 0.1);
  PhotoPolygon result;
  result.reserve(measurement.outline.size());
  for (const PhotoPoint& point : measurement.outline) {
    result.push_back({point.x * sx, point.y * sy});
  }
  return result;
}

}  // namespace photoDesigns

std::vector<double> recipePoints(std::span<const PhotoPoint> points) {
  std::vector<double> flat;
  flat.reserve(2 * points.size());
  for (const PhotoPoint& point : points) {
    flat.push_back(std::round(point.x * 100) / 100);
    flat.push_back(std::round(point.y * 100) / 100);
  }
  return flat;
}

ParameterValues gridfinityValues(double length, double width, double clearance) {
  const std::optional<TemplateDescriptor> bin = TemplateRegistry::descriptor(TemplateID("gridfinity.bin"));
  ParameterValues values = bin ? bin->schema().defaults() : ParameterValues();
  values.set("unitsX", ParameterValue::integer(photoDesigns::gridUnits(length, clearance)));
  values.set("unitsY", ParameterValue::integer(photoDesigns::gridUnits(width, clearance)));
  return values;
}

Recipe plateRecipe(const PhotoMeasurement& measurement, double thickness) {
  return Recipe{
      .title = photoDesigns::title("Plaque au contour"),
      .steps = {RecipeStep{
          .operation = RecipeOperation::outline, .height = thickness, .points = recipePoints(measurement.outline)}}};
}

PhotoPolygon insertOutline(const PhotoMeasurement& measurement, double clearance) {
  Profile2D::Contour contour;
  contour.reserve(measurement.outline.size());
  for (const PhotoPoint& point : measurement.outline) {
    contour.push_back({point.x, point.y});
  }
  try {
    const Profile2D grown = Profile2D(std::move(contour)).offset(clearance);
    if (grown.contours.size() == 1 && grown.isSimple()) {
      PhotoPolygon result;
      result.reserve(grown.contours.front().size());
      for (const Point2D& point : grown.contours.front()) {
        result.push_back({point.x.value, point.y.value});
      }
      return result;
    }
  } catch (const GeometryError&) {
    // An outline the offset refuses still gets its clearance, from the scale below.
  }
  return photoDesigns::scaledOutline(measurement, clearance);
}

Recipe insertRecipe(const PhotoMeasurement& measurement, double depth, double clearance) {
  const PhotoPolygon grown = insertOutline(measurement, clearance);
  double grownLength = 0;
  double grownWidth = 0;
  if (!grown.empty()) {
    const auto [minX, maxX] =
        std::minmax_element(grown.begin(), grown.end(), [](auto& a, auto& b) { return a.x < b.x; });
    const auto [minY, maxY] =
        std::minmax_element(grown.begin(), grown.end(), [](auto& a, auto& b) { return a.y < b.y; });
    grownLength = maxX->x - minX->x;
    grownWidth = maxY->y - minY->y;
  }
  const double blockLength = std::max(measurement.length + 2 * clearance, grownLength) + 8;
  const double blockWidth = std::max(measurement.width + 2 * clearance, grownWidth) + 8;
  return Recipe{
      .title = photoDesigns::title("Insert à empreinte"),
      .steps = {
          RecipeStep{.operation = RecipeOperation::box, .width = blockLength, .depth = blockWidth, .height = depth + 2},
          RecipeStep{.operation = RecipeOperation::outline, .height = depth + 1, .points = recipePoints(grown)},
          RecipeStep{.operation = RecipeOperation::translate, .inputs = {1}, .z = 2},
          RecipeStep{.operation = RecipeOperation::difference, .inputs = {0, 2}},
      }};
}

MeasuredDesign measuredDesign(PhotoDesignKind kind, const PhotoMeasurement& measurement,
                              const PhotoDesignMeasures& measures) {
  switch (kind) {
    case PhotoDesignKind::plate:
      return MeasuredDesign::recipe(plateRecipe(measurement, measures.thickness));
    case PhotoDesignKind::insert:
      return MeasuredDesign::recipe(insertRecipe(measurement, measures.depth, measures.clearance));
    case PhotoDesignKind::gridfinity:
      break;
  }
  return MeasuredDesign::gridfinity(gridfinityValues(measurement.length, measurement.width, measures.clearance));
}

}  // namespace zelto

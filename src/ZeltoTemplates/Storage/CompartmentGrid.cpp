#include "ZeltoTemplates/Storage/CompartmentGrid.hpp"

#include <optional>
#include <string>
#include <utility>

#include "ZeltoGeometry/Vector3D.hpp"

namespace zelto {

namespace {

using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;

FunctionalDimension dimension(Vector3D from, Vector3D to, Axis axis, std::vector<View> views, std::string parameter,
                              std::int64_t count = 1) {
  return FunctionalDimension(from, to, axis, std::move(views), count, false, std::move(parameter), false, false, false,
                             std::nullopt, std::nullopt);
}

}  // namespace

double CompartmentGrid::innerWidth() const { return (width - 2 * wallThickness).value; }

double CompartmentGrid::innerDepth() const { return (depth - 2 * wallThickness).value; }

double CompartmentGrid::compartmentWidth() const {
  const double count = static_cast<double>(columns);
  return (innerWidth() - (count - 1) * dividerThickness.value) / count;
}

double CompartmentGrid::compartmentDepth() const {
  const double count = static_cast<double>(rows);
  return (innerDepth() - (count - 1) * dividerThickness.value) / count;
}

double CompartmentGrid::firstColumnCentre() const {
  return columns > 1 ? -innerWidth() / 2 + compartmentWidth() / 2 : 0.0;
}

Solid CompartmentGrid::addedTo(const Solid& shell, const Solid& outerBody, Millimeters floor, Millimeters top) const {
  const Millimeters h = top - floor;
  if (!hasDividers() || !(h > Millimeters::zero)) {
    return shell;
  }
  const Millimeters w = wallThickness;
  const Millimeters t = dividerThickness;
  const double a = compartmentWidth();
  const double b = compartmentDepth();
  std::vector<Solid> dividers;
  for (std::int64_t i = 1; i < columns; ++i) {
    const double x = static_cast<double>(i) * (a + t.value) - innerWidth() / 2 - t.value / 2;
    dividers.push_back(Solid::box(t, depth - w, h).translated(x, 0, floor));
  }
  for (std::int64_t j = 1; j < rows; ++j) {
    const double y = static_cast<double>(j) * (b + t.value) - innerDepth() / 2 - t.value / 2;
    dividers.push_back(Solid::box(width - w, t, h).translated(0, y, floor));
  }
  return shell.union_(Solid::union_(dividers).intersection(outerBody));
}

std::vector<FunctionalDimension> CompartmentGrid::dimensions(Millimeters height, Millimeters floorThickness) const {
  const double W = width.value;
  const double w = wallThickness.value;
  const double f = floorThickness.value;
  const double t = dividerThickness.value;
  const double Wi = innerWidth();
  const double Di = innerDepth();
  const double a = compartmentWidth();
  const double b = compartmentDepth();
  const double x1 = -Wi / 2 + a / 2;
  const double zm = f + (height.value - f) / 2;
  const double yq = -Di / 4;

  std::vector<FunctionalDimension> dimensions = {
      dimension({firstColumnCentre(), 0, 0}, {firstColumnCentre(), Di / 2, f}, Axis::z, {View::sectionB},
                "floorThickness"),
      dimension({W / 2 - w, yq, zm}, {W / 2, yq, zm}, Axis::x, {View::sectionA, View::sectionB}, "wallThickness"),
  };
  if (columns >= 2) {
    dimensions.push_back(
        dimension({-Wi / 2, yq, zm}, {-Wi / 2 + a, yq, zm}, Axis::x, {View::sectionA}, "columns", columns));
    dimensions.push_back(
        dimension({-Wi / 2 + a, yq, zm}, {-Wi / 2 + a + t, yq, zm}, Axis::x, {View::sectionA}, "dividerThickness"));
  }
  if (rows >= 2) {
    dimensions.push_back(
        dimension({x1, -Di / 2, zm}, {x1, -Di / 2 + b, zm}, Axis::y, {View::sectionA, View::sectionB}, "rows", rows));
    if (columns == 1) {
      dimensions.push_back(dimension({x1, -Di / 2 + b, zm}, {x1, -Di / 2 + b + t, zm}, Axis::y,
                                     {View::sectionA, View::sectionB}, "dividerThickness"));
    }
  }
  return dimensions;
}

Millimeters CompartmentGrid::sectionPlane() const { return Millimeters(firstColumnCentre()); }

}  // namespace zelto

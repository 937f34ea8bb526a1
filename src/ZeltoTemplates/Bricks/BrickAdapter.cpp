#include "ZeltoTemplates/Bricks/BrickAdapter.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/FacetedSolid.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"
#include "ZeltoTemplates/Storage/GridfinityGrid.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Grid = BrickGrid;
using Gridfinity = GridfinityGrid;

constexpr ClosedRange<std::int64_t> unitsRange{1, Gridfinity::largestUnits};
// Half the 35.6 mm bottom face of a foot.
constexpr double footBottomHalf = (Gridfinity::footSide - 2 * Gridfinity::footProfile[0].inset) / 2;

double outerWidth(std::int64_t units) {
  return static_cast<double>(units) * Gridfinity::pitch - Gridfinity::outlineClearance;
}

// As many whole cells as the side holds; at most 41 for eight units, so the counts stay small.
std::int64_t studsAlong(std::int64_t units, BrickScale scale) {
  if (!unitsRange.contains(units)) {
    return 0;
  }
  return static_cast<std::int64_t>(std::floor(outerWidth(units) / (Grid::pitch * Grid::factor(scale))));
}

}  // namespace

ParameterSchema BrickAdapter::schema() {
  const char* section = "Dimensions Gridfinity";
  return ParameterSchema({
      ParameterField("unitsX", "Cases en largeur", "Nombre de cases de 42 mm selon la largeur.",
                     Kind::integer(unitsRange, 2), section),
      ParameterField("unitsY", "Cases en profondeur", "Nombre de cases de 42 mm selon la profondeur.",
                     Kind::integer(unitsRange, 1), section),
      ParameterField("magnetHoles", "Trous d'aimants", "Quatre logements par case pour aimants de 6 × 2 mm.",
                     Kind::toggle(false), section),
      Grid::scaleField(BrickScale::x1, true),
      Grid::clutchField(),
  });
}

std::vector<BrickAdapter::Parameters> BrickAdapter::examples() {
  return {
      {2, 1, false, BrickScale::x1, BrickClutch::standard},
      {1, 1, true, BrickScale::x1, BrickClutch::standard},
      {3, 2, true, BrickScale::x1, BrickClutch::firm},
      {2, 2, false, BrickScale::x2, BrickClutch::standard},
  };
}

std::vector<ValidationIssue> BrickAdapter::Parameters::validationIssues(const PrintProfile&) const { return {}; }

LocalizedText BrickAdapter::shortDescription(const Parameters& parameters) {
  std::vector<std::string> arguments = {std::to_string(parameters.unitsX), std::to_string(parameters.unitsY)};
  if (parameters.scale == BrickScale::x1) {
    return LocalizedText("Adaptateur Gridfinity %lld×%lld pour briques", std::move(arguments));
  }
  arguments.push_back(formattedNumber(Grid::factor(parameters.scale)));
  return LocalizedText("Adaptateur Gridfinity %lld×%lld pour briques ×%@", std::move(arguments));
}

std::int64_t BrickAdapter::studColumns(const Parameters& parameters) {
  return studsAlong(parameters.unitsX, parameters.scale);
}

std::int64_t BrickAdapter::studRows(const Parameters& parameters) {
  return studsAlong(parameters.unitsY, parameters.scale);
}

std::optional<Millimeters> BrickAdapter::sectionPlane(const Parameters& parameters, const PrintProfile&) {
  const double x0 = -(static_cast<double>(parameters.unitsX) - 1) * Gridfinity::pitch / 2;
  return Millimeters(parameters.magnetHoles ? x0 - Gridfinity::magnetOffset : x0);
}

std::vector<FunctionalDimension> BrickAdapter::dimensions(const Parameters& parameters, const PrintProfile&) {
  const double s = Grid::factor(parameters.scale);
  const double p = Grid::pitch * s;
  const double w = outerWidth(parameters.unitsX);
  const double x0 = -(static_cast<double>(parameters.unitsX) - 1) * Gridfinity::pitch / 2;
  const double y0 = -(static_cast<double>(parameters.unitsY) - 1) * Gridfinity::pitch / 2;
  const double top = plateBottom + plateThickness;
  const double studTop = top + Grid::studHeight * s;
  const std::int64_t columns = studColumns(parameters);
  const double xs0 = -static_cast<double>(columns - 1) * p / 2;
  const double ys0 = -static_cast<double>(studRows(parameters) - 1) * p / 2;
  std::vector<FunctionalDimension> dimensions;
  if (parameters.unitsX > 1) {
    dimensions.push_back(featureDimension({x0 - footBottomHalf, y0, 0},
                                          {x0 + Gridfinity::pitch - footBottomHalf, y0, 0}, Axis::x, {View::front},
                                          std::nullopt, parameters.unitsX - 1));
  }
  dimensions.push_back(
      featureDimension({x0 - footBottomHalf, y0, 0}, {-w / 2, y0, plateBottom}, Axis::z, {View::front}, std::nullopt));
  dimensions.push_back(featureDimension({w / 2, y0, 0}, {w / 2, y0, top}, Axis::z, {View::front}, std::nullopt));
  if (columns > 1) {
    dimensions.push_back(
        featureDimension({xs0, ys0, studTop}, {xs0 + p, ys0, studTop}, Axis::x, {View::top}, "scale", columns - 1));
  }
  return dimensions;
}

Solid BrickAdapter::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  Gridfinity::requireUnits(parameters.unitsX, "unitsX");
  Gridfinity::requireUnits(parameters.unitsY, "unitsY");
  const double s = Grid::factor(parameters.scale);
  const std::vector<Point2D> cells = Gridfinity::cellCentres(parameters.unitsX, parameters.unitsY);

  const Solid foot = gridfinityFoot();
  std::vector<Solid> feet;
  feet.reserve(cells.size());
  for (const Point2D& cell : cells) {
    feet.push_back(foot.translated(cell.x, cell.y, Millimeters::zero));
  }
  const double top = plateBottom + plateThickness;
  // The plate and its studs drawn face by face, the studs standing on its top: united by Booleans,
  // the studs cost ten times the rest. They keep 1.6 mm × the scale inside the outline.
  const auto& plane = FacetedSolid::horizontal;
  const Profile2D outline = Gridfinity::outline(parameters.unitsX, parameters.unitsY);
  FacetedSolid faces;
  faces.addFace(plane, outline, plateBottom, false);
  faces.addWalls(plane, outline, plateBottom, top);
  // A scale the form does not offer may leave a small adapter with no whole stud cell.
  const std::vector<Point2D> studs = Grid::studCentres(studColumns(parameters), studRows(parameters), s);
  if (studs.empty()) {
    faces.addFace(plane, outline, top, true);
  } else {
    Grid::addStuddedTop(faces, outline, studs, top, s, Grid::clutchOffset(parameters.clutch));
  }
  const std::vector<Solid> parts = {Solid::union_(feet), faces.solid()};
  const Solid adapter = Solid::union_(parts);
  if (!parameters.magnetHoles) {
    return adapter;
  }
  return adapter.subtracting(Gridfinity::magnetHoles(cells, profile));
}

}  // namespace zelto

#include "ZeltoTemplates/Bricks/BrickPencilCup.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/FacetedSolid.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Severity = ValidationIssue::Severity;
using Grid = BrickGrid;

constexpr ClosedRange<std::int64_t> cupStuds{3, 12};
constexpr double narrowestOpening = 20;  // for a hand to reach in and pencils to lean

struct CupMeasures {
  double s;
  double side;
  double opening;  // the rim is one cell less the play
  double floor;
};

CupMeasures measuresOf(const BrickPencilCup::Parameters& parameters) {
  CupMeasures m{};
  m.s = Grid::factor(parameters.scale);
  m.side = Grid::length(parameters.studs, m.s);
  m.opening = Grid::pitch * m.s * (static_cast<double>(parameters.studs) - 2) + Grid::play * m.s;
  m.floor = Grid::plateHeight * m.s;
  return m;
}

}  // namespace

ParameterSchema BrickPencilCup::schema() {
  const char* section = "Pot";
  return ParameterSchema({
      ParameterField("studs", "Tenons par côté", "Le pot est carré : nombre de tenons sur chaque côté.",
                     Kind::integer(cupStuds, 6), section),
      ParameterField("height", "Hauteur", "Hauteur du pot, sans les tenons.", Kind::length({30, 250}, 1, 96), section),
      Grid::scaleField(BrickScale::x1),
      Grid::clutchField(),
  });
}

std::vector<BrickPencilCup::Parameters> BrickPencilCup::examples() {
  return {
      {6, 96, BrickScale::x1, BrickClutch::standard},
      {4, 100, BrickScale::x2, BrickClutch::standard},
      {8, 80, BrickScale::x1, BrickClutch::firm},
      {3, 120, BrickScale::x4, BrickClutch::standard},
  };
}

std::vector<ValidationIssue> BrickPencilCup::Parameters::validationIssues(const PrintProfile& profile) const {
  const CupMeasures m = measuresOf(*this);
  std::vector<ValidationIssue> issues;
  if (auto issue = Grid::bedCheck(m.side, m.side, profile)) {
    issues.push_back(std::move(*issue));
  }
  if (m.opening < narrowestOpening) {
    issues.emplace_back("studs", "Ouverture de moins de 20 mm : trop étroite pour des crayons.", Severity::warning);
  }
  if (height.value < m.floor + Grid::plateHeight * m.s) {
    issues.emplace_back("height", "Pot trop bas pour son fond.", Severity::blocking);
  }
  return issues;
}

LocalizedText BrickPencilCup::shortDescription(const Parameters& parameters) {
  const std::string n = std::to_string(parameters.studs);
  if (parameters.scale == BrickScale::x1) {
    return LocalizedText("Pot à crayons brique %lld × %lld, %@ mm de haut",
                         {n, n, formattedNumber(parameters.height.value)});
  }
  return LocalizedText(
      "Pot à crayons brique %lld × %lld à l'échelle ×%@, %@ mm de haut",
      {n, n, formattedNumber(Grid::factor(parameters.scale)), formattedNumber(parameters.height.value)});
}

std::optional<Millimeters> BrickPencilCup::sectionPlane(const Parameters&, const PrintProfile&) {
  return Millimeters(0);
}

std::vector<FunctionalDimension> BrickPencilCup::dimensions(const Parameters& parameters, const PrintProfile&) {
  const CupMeasures m = measuresOf(parameters);
  const double l = m.side / 2;
  const double o = m.opening / 2;
  const double h = parameters.height.value;
  const double middle = (m.floor + h) / 2;
  return {
      featureDimension({-l, -l, 0}, {l, -l, 0}, Axis::x, View::front, "studs"),
      featureDimension({-o, 0, middle}, {o, 0, middle}, Axis::x, View::sectionA, "studs"),
      featureDimension({l, -l, 0}, {l, -l, h}, Axis::z, View::front, "height"),
      featureDimension({0, 0, 0}, {0, 0, m.floor}, Axis::z, {View::sectionB}, std::nullopt),
  };
}

std::vector<Point2D> BrickPencilCup::rimCentres(std::int64_t studs, double s) {
  std::vector<Point2D> rim;
  const std::vector<Point2D> all = Grid::studCentres(studs, studs, s);
  for (std::int64_t j = 0; j < studs; ++j) {
    for (std::int64_t i = 0; i < studs; ++i) {
      if (i == 0 || j == 0 || i == studs - 1 || j == studs - 1) {
        rim.push_back(all[static_cast<std::size_t>(j * studs + i)]);
      }
    }
  }
  return rim;
}

Solid BrickPencilCup::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  requireCount(parameters.studs, cupStuds, "studs");
  const CupMeasures m = measuresOf(parameters);
  const double h = parameters.height.value;
  if (!(h > m.floor)) {
    throw GeometryError::invalidParameter("height", "pot trop bas pour son fond.");
  }
  // Drawn face by face: the block, the opening down to the floor and the studs standing on the rim.
  const auto& plane = FacetedSolid::horizontal;
  const Profile2D outline = Profile2D::rectangle(m.side, m.side);
  const Profile2D opening = FacetedSolid::reversed(Profile2D::rectangle(m.opening, m.opening));
  FacetedSolid faces;
  faces.addFace(plane, outline, 0, false);
  faces.addWalls(plane, outline, 0, h);
  faces.addFace(plane, FacetedSolid::reversed(opening), m.floor, true);
  faces.addWalls(plane, opening, m.floor, h);
  Grid::addStuddedTop(faces, FacetedSolid::joined({outline, opening}), rimCentres(parameters.studs, m.s), h, m.s,
                      Grid::clutchOffset(parameters.clutch));
  const Solid cup = faces.solid();
  return chamferingBottom(cup, Grid::bottomBevel(m.s, profile));
}

}  // namespace zelto

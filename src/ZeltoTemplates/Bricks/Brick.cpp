#include "ZeltoTemplates/Bricks/Brick.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "ZeltoFoundation/ClosedRange.hpp"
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
using Grid = BrickGrid;

constexpr ClosedRange<std::int64_t> brickStuds = Grid::footprintStuds;
constexpr ClosedRange<std::int64_t> platesRange{1, 12};

struct BrickMeasures {
  double s;
  double clutch;
  double p;  // pitch
  double lx;
  double ly;
  double h;
  double roof;
  double wall;
  double studTop;
};

BrickMeasures measuresOf(const Brick::Parameters& parameters) {
  BrickMeasures m{};
  m.s = Grid::factor(parameters.scale);
  m.clutch = Grid::clutchOffset(parameters.clutch);
  m.p = Grid::pitch * m.s;
  m.lx = Grid::length(parameters.studsX, m.s);
  m.ly = Grid::length(parameters.studsY, m.s);
  m.h = Grid::plateHeight * m.s * static_cast<double>(parameters.plates);
  m.roof = Grid::roof * m.s;
  m.wall = Grid::wall * m.s;
  m.studTop = m.h + Grid::studHeight * m.s;
  return m;
}

}  // namespace

std::string_view rawValue(Brick::Top top) { return top == Brick::Top::smooth ? "smooth" : "studs"; }

std::string_view rawValue(Brick::Underside underside) {
  return underside == Brick::Underside::solid ? "solid" : "tubes";
}

ParameterSchema Brick::schema() {
  const char* section = "Brique";
  return ParameterSchema({
      Grid::studsXField(section),
      Grid::studsYField(section),
      ParameterField("plates", "Hauteur en plaques",
                     "Une plaque mesure 3,2 mm à l'échelle ×1 ; une brique en fait trois.",
                     Kind::integer(platesRange, 3), section),
      ParameterField("top", "Dessus", "Tenons, ou dessus lisse (tuile).",
                     Kind::choice({{"studs", "Tenons"}, {"smooth", "Lisse"}}, "studs"), section),
      ParameterField("underside", "Dessous", "Creux avec tubes pour s'emboîter sur d'autres briques, ou plein.",
                     Kind::choice({{"tubes", "Creux à tubes"}, {"solid", "Plein"}}, "tubes"), section),
      Grid::scaleField(BrickScale::x1),
      Grid::clutchField(),
  });
}

std::vector<Brick::Parameters> Brick::examples() {
  return {
      {4, 2, 3, Top::studs, Underside::tubes, BrickScale::x1, BrickClutch::standard},
      {2, 2, 1, Top::smooth, Underside::tubes, BrickScale::x1, BrickClutch::standard},
      {4, 1, 3, Top::studs, Underside::tubes, BrickScale::x1, BrickClutch::firm},
      {4, 2, 3, Top::studs, Underside::tubes, BrickScale::x2, BrickClutch::standard},
  };
}

std::vector<ValidationIssue> Brick::Parameters::validationIssues(const PrintProfile& profile) const {
  const BrickMeasures m = measuresOf(*this);
  std::vector<ValidationIssue> issues;
  if (auto issue = Grid::bedCheck(m.lx, m.ly, profile)) {
    issues.push_back(std::move(*issue));
  }
  if (underside == Underside::tubes) {
    if (auto issue = Grid::undersideCheck(studsX, studsY, m.s, m.clutch, m.wall, profile)) {
      issues.push_back(std::move(*issue));
    }
  }
  return issues;
}

LocalizedText Brick::shortDescription(const Parameters& parameters) {
  const bool scaled = parameters.scale != BrickScale::x1;
  std::vector<std::string> arguments = {std::to_string(parameters.studsX), std::to_string(parameters.studsY)};
  std::string key;
  if (parameters.plates == 1) {
    key = parameters.top == Top::smooth ? "Tuile %lld × %lld" : "Plaque %lld × %lld";
  } else if (parameters.plates == 3) {
    key = "Brique %lld × %lld";
  } else {
    key = "Brique %lld × %lld de %lld plaques";
    arguments.push_back(std::to_string(parameters.plates));
  }
  if (scaled) {
    key += " à l'échelle ×%@";
    arguments.push_back(formattedNumber(Grid::factor(parameters.scale)));
  }
  return LocalizedText(std::move(key), std::move(arguments));
}

std::array<double, 16> Brick::tileTurn(double height) {
  return {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, height, 1};
}

std::optional<Millimeters> Brick::sectionPlane(const Parameters& parameters, const PrintProfile&) {
  return Grid::firstTubeColumn(parameters.studsX, Grid::factor(parameters.scale));
}

std::vector<FunctionalDimension> Brick::dimensions(const Parameters& parameters, const PrintProfile&) {
  const BrickMeasures m = measuresOf(parameters);
  const double x = m.lx / 2;
  const double y = m.ly / 2;
  std::vector<FunctionalDimension> dimensions = {
      featureDimension({-x, -y, 0}, {x, -y, 0}, Axis::x, View::front, "studsX"),
      featureDimension({x, -y, 0}, {x, y, 0}, Axis::y, View::top, "studsY"),
      featureDimension({x, -y, 0}, {x, -y, m.h}, Axis::z, View::front, "plates"),
  };
  if (parameters.top == Top::studs && parameters.studsX > 1) {
    const double x0 = -(static_cast<double>(parameters.studsX) - 1) * m.p / 2;
    const double y0 = -(static_cast<double>(parameters.studsY) - 1) * m.p / 2;
    const double rs = (Grid::studDiameter * m.s + m.clutch) / 2;
    dimensions.push_back(featureDimension({x0, y0, m.studTop}, {x0 + m.p, y0, m.studTop}, Axis::x, {View::top}, "scale",
                                          parameters.studsX - 1));
    dimensions.push_back(featureDimension({x0 - rs, y0, m.studTop}, {x0 + rs, y0, m.studTop}, Axis::x, {View::top},
                                          "clutch", 1, FunctionalDimension::Symbol::diameter));
  }
  if (parameters.top == Top::smooth) {
    const std::array<double, 16> turn = tileTurn(m.h);
    for (FunctionalDimension& d : dimensions) {
      d = d.applying(turn);
    }
  }
  return dimensions;
}

Solid Brick::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  requireCount(parameters.studsX, brickStuds, "studsX");
  requireCount(parameters.studsY, brickStuds, "studsY");
  requireCount(parameters.plates, platesRange, "plates");
  const BrickMeasures m = measuresOf(parameters);
  const std::int64_t nx = parameters.studsX;
  const std::int64_t ny = parameters.studsY;
  // Drawn face by face: the roof, the walls, the tubes and the studs are prisms standing on one
  // another, so no Boolean has to find where they meet.
  const auto& plane = FacetedSolid::horizontal;
  const Profile2D outline = Profile2D::rectangle(m.lx, m.ly);
  FacetedSolid faces;
  faces.addWalls(plane, outline, 0, m.h);
  if (parameters.underside == Underside::tubes) {
    // Under the roof: the outer wall, and the tubes (or pins) standing free in the cavity.
    const double cavityTop = m.h - m.roof;
    const Profile2D cavity = FacetedSolid::reversed(Profile2D::rectangle(m.lx - 2 * m.wall, m.ly - 2 * m.wall));
    const Profile2D tubes = Grid::tubes(nx, ny, m.s, m.clutch);
    const Profile2D bottom = FacetedSolid::joined({outline, cavity, tubes});
    faces.addFace(plane, bottom, 0, false);
    faces.addWalls(plane, cavity, 0, cavityTop);
    faces.addWalls(plane, tubes, 0, cavityTop);
    const Profile2D ceiling = FacetedSolid::joined({FacetedSolid::reversed(cavity), FacetedSolid::reversed(tubes)});
    faces.addFace(plane, ceiling, cavityTop, false);
  } else {
    faces.addFace(plane, outline, 0, false);
  }
  if (parameters.top == Top::studs) {
    Grid::addStuddedTop(faces, outline, Grid::studCentres(nx, ny, m.s), m.h, m.s, m.clutch);
  } else {
    faces.addFace(plane, outline, m.h, true);
  }
  Solid brick = faces.solid();
  if (parameters.top == Top::smooth) {
    brick = brick.rotated(180, 0, 0).translated(0, 0, m.h);
  }
  return chamferingBottom(brick, Grid::bottomBevel(m.s, profile));
}

}  // namespace zelto

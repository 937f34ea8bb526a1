#include "ZeltoTemplates/Bricks/BrickBookend.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Severity = ValidationIssue::Severity;
using Grid = BrickGrid;

constexpr ClosedRange<std::int64_t> bookendStuds{2, Grid::mostStuds};

struct BookendMeasures {
  double s;
  double lx;
  double ly;
  double base;
  double upright;  // thickness: one cell less the play
};

BookendMeasures measuresOf(const BrickBookend::Parameters& parameters) {
  BookendMeasures m{};
  m.s = Grid::factor(parameters.scale);
  m.lx = Grid::length(parameters.studsX, m.s);
  m.ly = Grid::length(parameters.studsY, m.s);
  m.base = Grid::plateHeight * m.s;
  m.upright = Grid::length(1, m.s);
  return m;
}

}  // namespace

ParameterSchema BrickBookend::schema() {
  const char* section = "Serre-livres";
  return ParameterSchema({
      ParameterField("studsX", "Tenons en largeur", "Largeur du serre-livres, en tenons.",
                     Kind::integer(bookendStuds, 6), section),
      ParameterField("studsY", "Tenons en profondeur", "Profondeur de la base sous les livres, en tenons.",
                     Kind::integer(bookendStuds, 6), section),
      ParameterField("height", "Hauteur", "Hauteur du montant, sans ses tenons.", Kind::length({30, 250}, 1, 150),
                     section),
      Grid::scaleField(BrickScale::x2),
      Grid::clutchField(),
  });
}

std::vector<BrickBookend::Parameters> BrickBookend::examples() {
  return {
      {6, 6, 150, BrickScale::x2, BrickClutch::standard},
      {4, 4, 100, BrickScale::x1, BrickClutch::standard},
      {8, 6, 180, BrickScale::x2, BrickClutch::firm},
      {3, 3, 200, BrickScale::x4, BrickClutch::standard},
  };
}

std::vector<ValidationIssue> BrickBookend::Parameters::validationIssues(const PrintProfile& profile) const {
  const BookendMeasures m = measuresOf(*this);
  std::vector<ValidationIssue> issues;
  if (auto issue = Grid::bedCheck(m.lx, m.ly, profile)) {
    issues.push_back(std::move(*issue));
  }
  if (height.value < m.base + Grid::plateHeight * m.s) {
    issues.emplace_back("height", "Montant trop bas pour la base.", Severity::blocking);
  }
  return issues;
}

LocalizedText BrickBookend::shortDescription(const Parameters& parameters) {
  const std::string nx = std::to_string(parameters.studsX);
  const std::string ny = std::to_string(parameters.studsY);
  if (parameters.scale == BrickScale::x1) {
    return LocalizedText("Serre-livres brique %lld × %lld, %@ mm de haut",
                         {nx, ny, formattedNumber(parameters.height.value)});
  }
  return LocalizedText(
      "Serre-livres brique %lld × %lld à l'échelle ×%@, %@ mm de haut",
      {nx, ny, formattedNumber(Grid::factor(parameters.scale)), formattedNumber(parameters.height.value)});
}

std::optional<Millimeters> BrickBookend::sectionPlane(const Parameters&, const PrintProfile&) { return Millimeters(0); }

std::vector<FunctionalDimension> BrickBookend::dimensions(const Parameters& parameters, const PrintProfile&) {
  const BookendMeasures m = measuresOf(parameters);
  const double x = m.lx / 2;
  const double y = m.ly / 2;
  return {
      featureDimension({-x, -y, 0}, {x, -y, 0}, Axis::x, View::front, "studsX"),
      featureDimension({0, -y, 0}, {0, y, 0}, Axis::y, View::sectionB, "studsY"),
      featureDimension({0, y, 0}, {0, y, parameters.height.value}, Axis::z, View::sectionB, "height"),
      featureDimension({0, -y, 0}, {0, -y, m.base}, Axis::z, {View::sectionB}, std::nullopt),
  };
}

Solid BrickBookend::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  requireCount(parameters.studsX, bookendStuds, "studsX");
  requireCount(parameters.studsY, bookendStuds, "studsY");
  const BookendMeasures m = measuresOf(parameters);
  const double h = parameters.height.value;
  const double y = m.ly / 2;
  // The L in the (y, z) plane, extruded along x as one prism.
  const Profile2D outline(
      Profile2D::Contour{{-y, 0}, {y, 0}, {y, h}, {y - m.upright, h}, {y - m.upright, m.base}, {-y, m.base}});
  const Solid body = Solid::extrude(outline, m.lx).translated(0, 0, -m.lx / 2).rotated(90, 0, 0).rotated(0, 0, 90);

  const std::vector<Point2D> cells = Grid::studCentres(parameters.studsX, parameters.studsY, m.s);
  const auto split = cells.end() - static_cast<std::ptrdiff_t>(parameters.studsX);
  const double clutch = Grid::clutchOffset(parameters.clutch);
  const double stud = Grid::studHeight * m.s;
  const Solid baseStuds =
      Grid::studs(std::vector<Point2D>(cells.begin(), split), m.base - 0.5 * m.s, m.base + stud, m.s, clutch);
  const Solid uprightStuds =
      Grid::studs(std::vector<Point2D>(split, cells.end()), h - 0.5 * m.s, h + stud, m.s, clutch);
  const Solid bookend = Solid::union_(std::vector<Solid>{body, baseStuds, uprightStuds});
  return chamferingBottom(bookend, Grid::bottomBevel(m.s, profile));
}

}  // namespace zelto

#include "ZeltoTemplates/Bricks/BrickBookend.hpp"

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
  const double x = m.lx / 2;
  const double y = m.ly / 2;
  const double inner = y - m.upright;
  if (!(h > m.base)) {
    throw GeometryError::invalidParameter("height", "serre-livres plus bas que sa base.");
  }
  // Drawn face by face: the L's two ends, its flat faces, and the studs standing on the base and on
  // the upright's top.
  const FacetedSolid::Frame across{{0, 1, 0}, {0, 0, 1}};  // (y, z), looking along +x
  const Profile2D outline(Profile2D::Contour{{-y, 0}, {y, 0}, {y, h}, {inner, h}, {inner, m.base}, {-y, m.base}});
  FacetedSolid faces;
  faces.addFace(across, outline, -x, false);
  faces.addFace(across, outline, x, true);
  // The L's walls but its two tops, which carry studs.
  const Profile2D::Contour& l = outline.contours.front();
  for (const std::size_t i : {0, 1, 3, 5}) {
    faces.addWall(across, l[i], l[(i + 1) % l.size()], -x, x);
  }
  const std::vector<Point2D> cells = Grid::studCentres(parameters.studsX, parameters.studsY, m.s);
  const auto split = cells.end() - static_cast<std::ptrdiff_t>(parameters.studsX);
  const double clutch = Grid::clutchOffset(parameters.clutch);
  const auto top = [&](double from, double to) {
    return Profile2D(Profile2D::Contour{{-x, from}, {x, from}, {x, to}, {-x, to}});
  };
  Grid::addStuddedTop(faces, top(-y, inner), std::vector<Point2D>(cells.begin(), split), m.base, m.s, clutch);
  Grid::addStuddedTop(faces, top(inner, y), std::vector<Point2D>(split, cells.end()), h, m.s, clutch);
  const Solid bookend = faces.solid();
  return chamferingBottom(bookend, Grid::bottomBevel(m.s, profile));
}

}  // namespace zelto

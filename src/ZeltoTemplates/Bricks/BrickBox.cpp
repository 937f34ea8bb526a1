#include "ZeltoTemplates/Bricks/BrickBox.hpp"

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
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Severity = ValidationIssue::Severity;
using Grid = BrickGrid;

constexpr ClosedRange<std::int64_t> boxStuds = Grid::footprintStuds;
constexpr double wallTolerance = 1e-9;

struct BoxMeasures {
  double s;
  double clutch;
  double p;
  double lx;
  double ly;
  double wall;
  double lidThickness;
  double skirt;  // under the floor of a stackable box, room for another box's studs
  double floorTop;
  double lidWidth;
  double lidDepth;
};

BoxMeasures measuresOf(const BrickBox::Parameters& parameters, const PrintProfile& profile) {
  BoxMeasures m{};
  m.s = Grid::factor(parameters.scale);
  m.clutch = Grid::clutchOffset(parameters.clutch);
  m.p = Grid::pitch * m.s;
  m.lx = Grid::length(parameters.studsX, m.s);
  m.ly = Grid::length(parameters.studsY, m.s);
  m.wall = parameters.wallThickness.value;
  m.lidThickness = m.wall;
  // A stud's height and 0.3 of air.
  m.skirt = parameters.stackable ? 2.0 * m.s : 0;
  m.floorTop = m.skirt + m.wall;
  const double c = profile.fitClearance.value;
  m.lidWidth = m.lx - m.wall - 2 * c;
  m.lidDepth = m.ly - m.wall - 2 * c;
  return m;
}

void requireStuds(const BrickBox::Parameters& parameters) {
  requireCount(parameters.studsX, boxStuds, "studsX");
  requireCount(parameters.studsY, boxStuds, "studsY");
}

// Drawn face by face, in the plane: the body's floor, cavity, lid seat and rim, and the tubes of a
// stackable box standing free in the skirt under the floor.
void drawBody(FacetedSolid& faces, const BrickBox::Parameters& parameters, const BoxMeasures& m, double h) {
  const auto& plane = FacetedSolid::horizontal;
  const double w = m.wall;
  const double seat = h - m.lidThickness;
  // Below these the cavity, the seat or the skirt would cross the floor or the wall.
  if (!(w > 0 && 2 * w < std::min(m.lx, m.ly) && m.floorTop < seat)) {
    throw GeometryError::invalidParameter("height", "boîte trop basse pour son fond et son couvercle.");
  }
  const Profile2D outline = Profile2D::rectangle(m.lx, m.ly);
  const Profile2D inner = Profile2D::rectangle(m.lx - 2 * w, m.ly - 2 * w);
  const Profile2D cavity = FacetedSolid::reversed(inner);
  const Profile2D seatOutline = Profile2D::rectangle(m.lx - w, m.ly - w);
  faces.addWalls(plane, outline, 0, h);
  if (parameters.stackable) {
    const Profile2D tubes = Grid::tubes(parameters.studsX, parameters.studsY, m.s, m.clutch);
    faces.addFace(plane, FacetedSolid::joined({outline, cavity, tubes}), 0, false);
    faces.addWalls(plane, cavity, 0, m.skirt);
    faces.addWalls(plane, tubes, 0, m.skirt);
    faces.addFace(plane, FacetedSolid::joined({inner, FacetedSolid::reversed(tubes)}), m.skirt, false);
  } else {
    faces.addFace(plane, outline, 0, false);
  }
  faces.addFace(plane, inner, m.floorTop, true);
  faces.addWalls(plane, cavity, m.floorTop, seat);
  faces.addFace(plane, FacetedSolid::joined({seatOutline, cavity}), seat, true);
  faces.addWalls(plane, FacetedSolid::reversed(seatOutline), seat, h);
  faces.addFace(plane, FacetedSolid::joined({outline, FacetedSolid::reversed(seatOutline)}), h, true);
}

// The lid's plate with its studs, its centre moved `dy` along y.
void drawLid(FacetedSolid& faces, const BrickBox::Parameters& parameters, const BoxMeasures& m, double dy) {
  const auto& plane = FacetedSolid::horizontal;
  const double t = m.lidThickness;
  const double rs = (Grid::studDiameter * m.s + m.clutch) / 2;
  // The outer studs keep inside the plate, or the plate would not carry them.
  if (!(t > 0 && (static_cast<double>(parameters.studsX) - 1) * m.p / 2 + rs < m.lidWidth / 2 &&
        (static_cast<double>(parameters.studsY) - 1) * m.p / 2 + rs < m.lidDepth / 2)) {
    throw GeometryError::invalidParameter("wallThickness", "couvercle trop étroit pour ses tenons.");
  }
  const Profile2D plate = Profile2D::rectangle(m.lidWidth, m.lidDepth).translated(0, dy);
  std::vector<Point2D> centres = Grid::studCentres(parameters.studsX, parameters.studsY, m.s);
  for (Point2D& centre : centres) {
    centre.y += Millimeters(dy);
  }
  faces.addFace(plane, plate, 0, false);
  faces.addWalls(plane, plate, 0, t);
  Grid::addStuddedTop(faces, plate, centres, t, m.s, m.clutch);
}

}  // namespace

ParameterSchema BrickBox::schema() {
  const char* section = "Boîte";
  return ParameterSchema({
      Grid::studsXField(section),
      Grid::studsYField(section),
      ParameterField("height", "Hauteur", "Hauteur du corps, sans le couvercle ni ses tenons.",
                     Kind::length({10, 200}, 1, 50), section),
      ParameterField("wallThickness", "Épaisseur de paroi", "Épaisseur des parois, du fond et du couvercle.",
                     Kind::length({1.2, 8}, 0.1, 2.4), section),
      ParameterField("stackable", "Empilable",
                     "Dessous creux à tubes qui s'emboîte sur le couvercle d'une autre boîte.", Kind::toggle(true),
                     section),
      Grid::scaleField(BrickScale::x4),
      Grid::clutchField(),
  });
}

std::vector<BrickBox::Parameters> BrickBox::examples() {
  return {
      {4, 2, 50, 2.4, true, BrickScale::x4, BrickClutch::standard},
      {2, 2, 60, 2.4, true, BrickScale::x4, BrickClutch::standard},
      {4, 4, 40, 3, true, BrickScale::x3, BrickClutch::firm},
      {2, 1, 30, 2, false, BrickScale::x6, BrickClutch::standard},
  };
}

std::vector<ValidationIssue> BrickBox::Parameters::validationIssues(const PrintProfile& profile) const {
  const BoxMeasures m = measuresOf(*this, profile);
  const double w = m.wall;
  const double c = profile.fitClearance.value;
  std::vector<ValidationIssue> issues;
  if (auto issue = Grid::bedCheck(m.lx, m.ly + lidGap + m.lidDepth, profile)) {
    issues.push_back(std::move(*issue));
  }
  if (w < 2 * profile.minimumWall().value) {
    issues.emplace_back("wallThickness", "Paroi trop fine pour porter le couvercle : au moins quatre lignes de buse.",
                        Severity::blocking);
  }
  // A wall exactly as thick as a brick's is allowed, whatever the rounding of 1.2 × the scale.
  if (stackable && w > Grid::wall * m.s + wallTolerance) {
    issues.emplace_back("wallThickness",
                        "Paroi trop épaisse pour recevoir les tenons : réduisez-la ou augmentez l'échelle.",
                        Severity::blocking);
  }
  // What the lid keeps beyond its outer studs.
  if (1.5 * m.s - w / 2 - c - m.clutch / 2 <= 0) {
    issues.emplace_back("wallThickness",
                        "Couvercle trop étroit pour ses tenons : réduisez la paroi ou augmentez l'échelle.",
                        Severity::blocking);
  }
  if (height.value - m.lidThickness - m.floorTop < w) {
    issues.emplace_back("height", "Boîte trop basse pour son fond et son couvercle.", Severity::blocking);
  }
  if (stackable) {
    if (auto issue = Grid::undersideCheck(studsX, studsY, m.s, m.clutch, w, profile)) {
      issues.push_back(std::move(*issue));
    }
  }
  return issues;
}

LocalizedText BrickBox::shortDescription(const Parameters& parameters) {
  return LocalizedText("Boîte brique %lld × %lld à l'échelle ×%@",
                       {std::to_string(parameters.studsX), std::to_string(parameters.studsY),
                        formattedNumber(Grid::factor(parameters.scale))});
}

std::optional<Millimeters> BrickBox::sectionPlane(const Parameters& parameters, const PrintProfile&) {
  if (!parameters.stackable) {
    return Millimeters(0);
  }
  return Grid::firstTubeColumn(parameters.studsX, Grid::factor(parameters.scale));
}

std::vector<FunctionalDimension> BrickBox::dimensions(const Parameters& parameters, const PrintProfile& profile) {
  const BoxMeasures m = measuresOf(parameters, profile);
  const double x = m.lx / 2;
  const double y = m.ly / 2;
  const double h = parameters.height.value;
  const double middle = std::max(h, m.lidThickness + Grid::studHeight * m.s) / 2;
  return {
      featureDimension({-x, -y, 0}, {x, -y, 0}, Axis::x, View::front, "studsX"),
      featureDimension({x, -y, 0}, {x, -y, h}, Axis::z, View::front, "height"),
      featureDimension({x - m.wall, 0, middle}, {x, 0, middle}, Axis::x, View::sectionA, "wallThickness"),
  };
}

Solid BrickBox::box(const Parameters& parameters, const PrintProfile& profile) {
  requireStuds(parameters);
  FacetedSolid faces;
  drawBody(faces, parameters, measuresOf(parameters, profile), parameters.height.value);
  return faces.solid();
}

Solid BrickBox::lid(const Parameters& parameters, const PrintProfile& profile) {
  requireStuds(parameters);
  FacetedSolid faces;
  drawLid(faces, parameters, measuresOf(parameters, profile), 0);
  return faces.solid();
}

Solid BrickBox::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  requireStuds(parameters);
  const BoxMeasures m = measuresOf(parameters, profile);
  // The lid lies beside the box, apart from it: both drawn into one solid, no union needed.
  FacetedSolid faces;
  drawBody(faces, parameters, m, parameters.height.value);
  drawLid(faces, parameters, m, m.ly / 2 + lidGap + m.lidDepth / 2);
  const double bevel = std::min(Grid::bottomBevel(m.s, profile), m.wall / 4);
  return chamferingBottom(faces.solid(), bevel);
}

}  // namespace zelto

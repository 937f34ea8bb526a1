#include "ZeltoTemplates/Bricks/BrickBox.hpp"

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

constexpr ClosedRange<std::int64_t> boxStuds = Grid::footprintStuds;
constexpr double lidGap = 10;  // between the box and the lid laid beside it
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
  const BoxMeasures m = measuresOf(parameters, profile);
  const double h = parameters.height.value;
  const double w = m.wall;
  // Every cutter reaches beyond the faces it opens, so that none shares a face with the block.
  std::vector<Solid> cutters = {
      Solid::box(m.lx - 2 * w, m.ly - 2 * w, h + 1 - m.floorTop).translated(0, 0, m.floorTop),
      // The lid drops into the inner half of the wall.
      Solid::box(m.lx - w, m.ly - w, m.lidThickness + 1).translated(0, 0, h - m.lidThickness),
  };
  if (parameters.stackable) {
    cutters.push_back(Solid::box(m.lx - 2 * w, m.ly - 2 * w, m.skirt + 1).translated(0, 0, -1));
  }
  Solid body = Solid::box(m.lx, m.ly, h).subtracting(cutters);
  if (parameters.stackable) {
    const Profile2D tubes = Grid::tubes(parameters.studsX, parameters.studsY, m.s, m.clutch);
    if (!tubes.contours.empty()) {
      // Up into the floor, which closes the tubes.
      body = body.union_(Solid::extrude(tubes, m.skirt + w / 2));
    }
  }
  return body;
}

Solid BrickBox::lid(const Parameters& parameters, const PrintProfile& profile) {
  requireStuds(parameters);
  const BoxMeasures m = measuresOf(parameters, profile);
  const double t = m.lidThickness;
  const Solid plate = Solid::box(m.lidWidth, m.lidDepth, t);
  const Solid studs = Grid::studs(Grid::studCentres(parameters.studsX, parameters.studsY, m.s),
                                  t - std::min(0.5 * m.s, t / 2), t + Grid::studHeight * m.s, m.s, m.clutch);
  return plate.union_(studs);
}

Solid BrickBox::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const BoxMeasures m = measuresOf(parameters, profile);
  const Solid body = box(parameters, profile);
  const Solid cover = lid(parameters, profile).translated(0, m.ly / 2 + lidGap + m.lidDepth / 2, 0);
  const Solid layout = Solid::union_(std::vector<Solid>{body, cover});
  const double bevel = std::min(Grid::bottomBevel(m.s, profile), m.wall / 4);
  return chamferingBottom(layout, bevel);
}

}  // namespace zelto

#include "ZeltoTemplates/Fixings/InsertBoss.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_set>
#include <utility>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Building/ScrewSizeOptions.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

namespace {

constexpr double plateMargin = 4;  // of the plate around the outer bosses, on every side
constexpr double plateCornerRadius = 3;

// The measures of the part, from the insert's table and the parameters.
struct Measures {
  Millimeters hole;          // nominal hole for the insert
  Millimeters bossDiameter;  // hole and the insert's wall on both sides
  Millimeters top;           // of every boss
  Millimeters holeDepth;     // below the top: the insert and 1 mm for the melted plastic
  Millimeters firstAxis;     // x of the first boss

  explicit Measures(const InsertBoss::Parameters& parameters)
      : Measures(parameters, ReferenceTables::heatSetInsertHole(parameters.screwSize)) {}

 private:
  Measures(const InsertBoss::Parameters& parameters, const HeatSetInsertHole& insert)
      : hole(insert.holeDiameter),
        bossDiameter(insert.holeDiameter + 2 * insert.minimumWallThickness),
        top(parameters.baseThickness + parameters.bossHeight),
        holeDepth(insert.insertLength + 1),
        // In doubles: no count a caller passes can overflow.
        firstAxis((static_cast<double>(parameters.bosses) - 1) * parameters.spacing.value * -0.5) {}
};

bool isRow(const InsertBoss::Parameters& parameters) { return parameters.bosses >= 2; }

}  // namespace

ParameterSchema InsertBoss::schema() {
  std::unordered_set<ParameterValue> rows;
  for (std::int64_t count = 2; count <= mostBosses; ++count) {
    rows.insert(ParameterValue::integer(count));
  }
  return ParameterSchema({
      ParameterField("screwSize", "Insert", "Taille de l'insert fileté ; fixe le trou et la paroi.",
                     Kind::choice(screwSizeOptions(), "M3"), "Insert"),
      ParameterField("bosses", "Bossages", "Nombre de bossages en ligne.", Kind::integer({1, mostBosses}, 2),
                     "Bossages"),
      ParameterField("spacing", "Entraxe", "Distance entre les axes de deux bossages.", Kind::length({5, 100}, 0.5, 20),
                     "Bossages", ParameterField::Visibility("bosses", std::move(rows))),
      ParameterField("bossHeight", "Hauteur des bossages", "Hauteur au-dessus de la semelle.",
                     Kind::length({2, 40}, 0.5, 8), "Bossages"),
      ParameterField("baseThickness", "Épaisseur de la semelle", "Plaque qui porte les bossages.",
                     Kind::length({1.2, 10}, 0.1, 2.4), "Bossages"),
  });
}

std::vector<InsertBoss::Parameters> InsertBoss::examples() {
  return {
      {MetricSize::m3, 2, 20, 8, 2.4},
      {MetricSize::m4, 4, 25, 10, 3},
      {MetricSize::m2, 1, 20, 4, 2},
      {MetricSize::m5, 2, 40, 12, 3},
  };
}

std::vector<ValidationIssue> InsertBoss::Parameters::validationIssues(const PrintProfile& profile) const {
  // Only the first rule that holds is reported; the first two use the nominal hole.
  const HeatSetInsertHole insert = ReferenceTables::heatSetInsertHole(screwSize);
  if (baseThickness + bossHeight - 4 * profile.layerHeight < insert.insertLength + 1) {
    return {{"bossHeight", "Bossage moins haut que l'insert qu'il reçoit.", ValidationIssue::Severity::blocking}};
  }
  if (bosses >= 2 && spacing < insert.holeDiameter + 2 * insert.minimumWallThickness + 1) {
    return {{"spacing", "Bossages trop rapprochés : ils se touchent.", ValidationIssue::Severity::blocking}};
  }
  const Measures m(*this);
  if (holeLeavesNoWall(m.bossDiameter, m.hole, profile)) {
    return {{"screwSize", "Bossage percé par le trou compensé.", ValidationIssue::Severity::blocking}};
  }
  return {};
}

LocalizedText InsertBoss::shortDescription(const Parameters& parameters) {
  return LocalizedText("Logement d'insert %@, %lld bossages",
                       {std::string(rawValue(parameters.screwSize)), std::to_string(parameters.bosses)});
}

std::vector<FunctionalDimension> InsertBoss::dimensions(const Parameters& parameters, const PrintProfile&) {
  using View = FunctionalDimension::View;
  using Axis = FunctionalDimension::Axis;
  const Measures m(parameters);
  const Millimeters x0 = m.firstAxis;
  std::vector<FunctionalDimension> dimensions = {
      FunctionalDimension(Vector3D{x0 - m.hole / 2, 0, m.top}, Vector3D{x0 + m.hole / 2, 0, m.top}, Axis::x,
                          {View::top}, 1, false, std::nullopt, false, false, false,
                          FunctionalDimension::Symbol::diameter, std::nullopt),
      FunctionalDimension(Vector3D{x0, 0, m.top - m.holeDepth}, Vector3D{x0, 0, m.top}, Axis::z, {View::sectionB}, 1,
                          false, std::nullopt, false, false, false, std::nullopt, std::nullopt),
  };
  if (isRow(parameters)) {
    dimensions.emplace_back(Vector3D{x0, 0, m.top}, Vector3D{-x0, 0, m.top}, Axis::x, std::vector<View>{View::top},
                            parameters.bosses - 1, false, "spacing", true, true, true, std::nullopt, std::nullopt);
  }
  return dimensions;
}

std::optional<Millimeters> InsertBoss::sectionPlane(const Parameters& parameters, const PrintProfile&) {
  return Measures(parameters).firstAxis;
}

Solid InsertBoss::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  // The form offers 1...6; any other count would ask for no boss or for an unbounded row.
  requireCount(parameters.bosses, {1, mostBosses}, "bosses");
  const Measures m(parameters);
  const double n = static_cast<double>(parameters.bosses);
  const Profile2D outline = Profile2D::roundedRectangle(m.bossDiameter + (n - 1) * parameters.spacing + 2 * plateMargin,
                                                        m.bossDiameter + 2 * plateMargin,
                                                        Millimeters(plateCornerRadius), Tessellation::standard);
  const Solid plate = Solid::extrude(outline, parameters.baseThickness);
  const Solid boss = Solid::cylinder(m.bossDiameter / 2, m.top, Tessellation::standard);
  // From the hole's floor up through the top face.
  const Solid hole = compensatedHole(m.hole, m.holeDepth + 2, profile).translated(0, 0, m.top - m.holeDepth + 1);

  std::vector<Solid> body = {plate};
  std::vector<Solid> holes;
  for (const double x : spacedPositions(parameters.bosses, m.firstAxis.value, -m.firstAxis.value)) {
    body.push_back(boss.translated(x, 0, 0));
    holes.push_back(hole.translated(x, 0, 0));
  }
  const Solid part = Solid::union_(body).subtracting(holes);

  // Below the first change of section, the plate's top or a hole's floor, whichever is lower, and
  // within half the plate's corner radius, which a deeper inset would shrink to a point.
  const Millimeters solidFloor = std::min(parameters.baseThickness, m.top - m.holeDepth);
  return chamferingBottom(part, std::min({solidFloor / 3, profile.edgeRadius, Millimeters(plateCornerRadius / 2)}));
}

}  // namespace zelto

#include "ZeltoTemplates/Home/ScrewSorter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Storage/RoundedShell.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Symbol = FunctionalDimension::Symbol;
using Severity = ValidationIssue::Severity;

constexpr ClosedRange<std::int64_t> columnRange{1, 10};
constexpr ClosedRange<std::int64_t> rowRange{1, 8};
constexpr double cornerRadius = 4;
// A screw needs this much room in a compartment, each way, for fingers to reach it.
constexpr double narrowestCompartment = 10;
constexpr double largestCove = 15;

// The section (y, z) of the room of one compartment whose front face stands at `front` and back
// face at `back`, from the floor's top `floor` to `top`; with a cove of `radius` the corner between
// the front face and the floor is filled to a quarter circle, tangent to both. A room that the
// cavity's rounded corners trim runs 1 mm beyond an outer wall's face (`frontOpen`, `backOpen`), so
// that none of its faces lies on the cavity's: its front then meets the arc just past its top.
Profile2D::Contour compartmentSection(double front, double back, double floor, double top, double radius,
                                      bool frontOpen, bool backOpen) {
  const double beyond = 1;
  const double rear = backOpen ? back + beyond : back;
  const double face = frontOpen ? front - beyond : front;
  Profile2D::Contour points{{rear, floor}, {rear, top}, {face, top}};
  if (!(radius > 0)) {
    points.push_back({face, floor});
    return points;
  }
  const auto steps = std::max<std::int64_t>(1, Tessellation::standard.segmentsForRadius(Millimeters(radius)) / 4);
  points.push_back({face, floor + radius});
  for (std::int64_t i = frontOpen ? 1 : 0; i <= steps; ++i) {
    const double angle = std::numbers::pi * (1 + 0.5 * static_cast<double>(i) / static_cast<double>(steps));
    points.push_back({front + radius + radius * std::cos(angle), floor + radius + radius * std::sin(angle)});
  }
  // The quarter ends exactly on the floor, and on the front face when that is the room's.
  points.back() = {front + radius, floor};
  if (!frontOpen) {
    points[4] = {front, floor + radius};
    points.erase(points.begin() + 3);
  }
  return points;
}

}  // namespace

ParameterSchema ScrewSorter::schema() {
  const char* sizeSection = "Dimensions";
  const char* gridSection = "Compartiments";
  const char* wallSection = "Parois";
  return ParameterSchema({
      ParameterField("width", "Largeur", "Largeur extérieure.", Kind::length({60, 300}, 1, 160), sizeSection),
      ParameterField("depth", "Profondeur", "Profondeur extérieure.", Kind::length({40, 250}, 1, 100), sizeSection),
      ParameterField("height", "Hauteur", "Hauteur extérieure, fond compris.", Kind::length({15, 80}, 1, 30),
                     sizeSection),
      ParameterField("columns", "Colonnes", "Nombre de compartiments selon la largeur.", Kind::integer(columnRange, 4),
                     gridSection),
      ParameterField("rows", "Rangées", "Nombre de compartiments selon la profondeur.", Kind::integer(rowRange, 2),
                     gridSection),
      ParameterField("dividerThickness", "Épaisseur des cloisons", "Épaisseur des cloisons entre compartiments.",
                     Kind::length({0.8, 3}, 0.1, 1.2), gridSection),
      ParameterField("scoop", "Fond arrondi",
                     "Arrondi au pied de l'avant de chaque compartiment, pour attraper les vis.", Kind::toggle(true),
                     gridSection),
      ParameterField("wallThickness", "Épaisseur de paroi", "Épaisseur des parois extérieures.",
                     Kind::length({1.2, 4}, 0.1, 1.6), wallSection),
      ParameterField("floorThickness", "Épaisseur du fond", "Épaisseur du fond.", Kind::length({1.2, 4}, 0.1, 1.6),
                     wallSection),
  });
}

std::vector<ScrewSorter::Parameters> ScrewSorter::examples() {
  return {
      {160, 100, 30, 4, 2, 1.2, true, 1.6, 1.6},
      {200, 120, 25, 6, 3, 1.2, true, 1.6, 1.6},
      {120, 80, 40, 3, 1, 1.2, true, 1.6, 1.6},
      {100, 60, 20, 2, 2, 1.2, false, 1.6, 1.6},
  };
}

double ScrewSorter::Parameters::coveRadius() const {
  return std::min({grid().compartmentDepth() / 2, (height - floorThickness).value / 2, largestCove});
}

double ScrewSorter::Parameters::rowFront(std::int64_t row) const {
  const CompartmentGrid g = grid();
  return -g.innerDepth() / 2 + static_cast<double>(row) * (g.compartmentDepth() + dividerThickness.value);
}

std::vector<ValidationIssue> ScrewSorter::Parameters::validationIssues(const PrintProfile& profile) const {
  std::vector<ValidationIssue> issues;
  const Millimeters m2 = profile.minimumWall();
  const CompartmentGrid g = grid();
  if (wallThickness < m2) {
    issues.push_back({"wallThickness", "Paroi plus fine que deux lignes de buse.", Severity::blocking});
  }
  // Counts are compared as doubles: values beyond the form's ranges must not overflow here.
  if (dividerThickness < m2 && static_cast<double>(columns) * static_cast<double>(rows) >= 2) {
    issues.push_back({"dividerThickness", "Cloison plus fine que deux lignes de buse.", Severity::blocking});
  }
  if (!(g.compartmentWidth() >= narrowestCompartment)) {
    issues.push_back({"columns", "Trop de compartiments pour la largeur.", Severity::blocking});
  }
  if (!(g.compartmentDepth() >= narrowestCompartment)) {
    issues.push_back({"rows", "Trop de compartiments pour la profondeur.", Severity::blocking});
  }
  return issues;
}

LocalizedText ScrewSorter::shortDescription(const Parameters& parameters) {
  return LocalizedText("Range-vis à %lld compartiments", {countProductText(parameters.columns, parameters.rows)});
}

std::optional<Millimeters> ScrewSorter::sectionPlane(const Parameters& parameters, const PrintProfile&) {
  return parameters.grid().sectionPlane();
}

std::vector<FunctionalDimension> ScrewSorter::dimensions(const Parameters& parameters, const PrintProfile&) {
  const CompartmentGrid g = parameters.grid();
  std::vector<FunctionalDimension> dimensions = g.dimensions(parameters.height, parameters.floorThickness);
  if (parameters.scoop) {
    const double rho = parameters.coveRadius();
    const double x = g.firstColumnCentre();
    const double y = -g.innerDepth() / 2 + rho;
    const double z = parameters.floorThickness.value + rho;
    // From the cove's axis out to its arc, halfway between the floor and the wall.
    const double diagonal = rho / std::sqrt(2.0);
    dimensions.push_back(
        featureDimension({x, y, z}, {x, y - diagonal, z - diagonal}, Axis::y, View::sectionB, "scoop", Symbol::radius));
  }
  return dimensions;
}

Solid ScrewSorter::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  requireCount(parameters.columns, columnRange, "columns");
  requireCount(parameters.rows, rowRange, "rows");
  const Millimeters W = parameters.width;
  const Millimeters H = parameters.height;
  const Millimeters f = parameters.floorThickness;
  const Millimeters w = parameters.wallThickness;
  const Profile2D outline =
      Profile2D::roundedRectangle(W, parameters.depth, Millimeters(cornerRadius), Tessellation::standard);
  const Solid block =
      chamferingBottom(Solid::extrude(outline, H), RoundedShell::bottomBevel(f, Millimeters(cornerRadius), profile));
  // The block less one room per compartment, the dividers and walls being what stays between them:
  // the rooms never touch one another nor the block's faces, and one batch takes them all out.
  // Uniting dividers and coves with a shell instead costs tens of times more.
  const CompartmentGrid g = parameters.grid();
  const double a = g.compartmentWidth();
  const double b = g.compartmentDepth();
  const double t = parameters.dividerThickness.value;
  const double rho = parameters.scoop ? parameters.coveRadius() : 0;
  // The corner rooms follow the cavity's rounded corners; from below the floor to above the rim,
  // so that no face of theirs lies on a room's.
  const bool roundedCorners = w.value < cornerRadius;
  const Solid cavity =
      roundedCorners ? Solid::extrude(outline.offset(-w), H + Millimeters(3.0)).translated(0, 0, -1) : Solid::empty();
  std::vector<Solid> parts = {block};
  const double top = (H + Millimeters(1.0)).value;
  const auto room = [&](double front, bool frontOpen, bool backOpen, double from, double to) {
    const Profile2D section(compartmentSection(front, front + b, f.value, top, rho, frontOpen, backOpen));
    return turnedExtrusion(section, Millimeters(to - from), Degrees(90.0), Degrees(0.0), Degrees(90.0))
        .translated(Millimeters(from), Millimeters(0.0), Millimeters(0.0));
  };
  for (std::int64_t row = 0; row < parameters.rows; ++row) {
    const double front = parameters.rowFront(row);
    const bool frontRow = row == 0;
    const bool backRow = row + 1 == parameters.rows;
    for (std::int64_t column = 0; column < parameters.columns; ++column) {
      const double x = -g.innerWidth() / 2 + static_cast<double>(column) * (a + t);
      if (roundedCorners && (frontRow || backRow) && (column == 0 || column + 1 == parameters.columns)) {
        const double from = column == 0 ? x - 1 : x;
        const double to = column + 1 == parameters.columns ? x + a + 1 : x + a;
        parts.push_back(room(front, frontRow, backRow, from, to).intersection(cavity));
      } else {
        parts.push_back(room(front, false, false, x, x + a));
      }
    }
  }
  return Solid::batchBoolean(parts, BooleanOperation::subtract);
}

}  // namespace zelto

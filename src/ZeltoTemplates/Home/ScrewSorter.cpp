#include "ZeltoTemplates/Home/ScrewSorter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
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
// Twice the standard tessellation's chord tolerance.
constexpr double coveSink = 0.02;

// The section (y, z) of one cove along the front of a row whose front face stands at `front`: the
// corner between that face and the floor's top `floor`, filled up to a quarter circle of `radius`,
// reaching `behind` into the face and down to half the floor so that it joins both. The circle's
// centre sits a hair towards the corner, so that the arc ends inside the floor and the face rather
// than tangent to them.
Profile2D::Contour coveSection(double front, double behind, double floor, double radius) {
  const double centreY = front + radius - coveSink;
  const double centreZ = floor + radius - coveSink;
  // Where the circle crosses the section's back edge and its top edge.
  const double start = -std::acos(coveSink / radius);
  const double end = -std::numbers::pi - std::asin(coveSink / radius);
  const double steps = std::ceil((start - end) / (2 * std::numbers::pi) *
                                 static_cast<double>(Tessellation::standard.segmentsForRadius(Millimeters(radius))));
  Profile2D::Contour points{{front - behind, floor / 2}, {front + radius, floor / 2}};
  for (double i = 0; i <= steps; ++i) {
    const double angle = start + (end - start) * i / steps;
    points.push_back({centreY + radius * std::cos(angle), centreZ + radius * std::sin(angle)});
  }
  points.push_back({front - behind, floor + radius});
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
  const RoundedShell rounded =
      RoundedShell::make(W, parameters.depth, H, parameters.wallThickness, f, Millimeters(cornerRadius), profile);
  const Solid body = parameters.grid().addedTo(rounded.shell, rounded.outerBody, f, H);
  if (!parameters.scoop) {
    return body;
  }
  const double rho = parameters.coveRadius();
  const double w = parameters.wallThickness.value;
  // The coves end in the middle of the side walls: cut to the outer body itself, they would share
  // its faces, and every shared face or edge makes the Boolean settle the contact exactly, many
  // times slower.
  const Solid reach =
      Solid::extrude(Profile2D::roundedRectangle(W, parameters.depth, Millimeters(cornerRadius), Tessellation::standard)
                         .offset(Millimeters(-w / 2)),
                     H + Millimeters(2.0))
          .translated(0, 0, -1);
  // Every row's cove drawn as a section across the tray and extruded along it in one piece: cut
  // from a bar by a cylinder, each cove costs several times more.
  std::vector<Profile2D::Contour> coves;
  for (std::int64_t row = 0; row < parameters.rows; ++row) {
    // Into the wall (where the reach cuts it) or half into the divider in front.
    const double behind = row == 0 ? w : parameters.dividerThickness.value / 2;
    coves.push_back(coveSection(parameters.rowFront(row), behind, f.value, rho));
  }
  const Millimeters length = W + Millimeters(2.0);
  const Solid fillets = turnedExtrusion(Profile2D(std::move(coves)).normalizedWinding(), length, Degrees(90.0),
                                        Degrees(0.0), Degrees(90.0))
                            .translated(-length / 2, Millimeters(0.0), Millimeters(0.0));
  return body.union_(fillets.intersection(reach));
}

}  // namespace zelto

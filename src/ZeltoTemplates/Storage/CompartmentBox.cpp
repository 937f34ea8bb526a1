#include "ZeltoTemplates/Storage/CompartmentBox.hpp"

#include <algorithm>
#include <string>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Storage/RoundedShell.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Severity = ValidationIssue::Severity;

constexpr ClosedRange<std::int64_t> compartmentsRange{1, CompartmentBox::mostCompartments};

}  // namespace

ParameterSchema CompartmentBox::schema() {
  const char* sizeSection = "Dimensions";
  const char* wallSection = "Parois";
  const char* gridSection = "Compartiments";
  const char* labelSection = "Porte-étiquette";
  const auto withLabel = [] { return ParameterField::Visibility::enabled("labelHolder"); };
  return ParameterSchema({
      ParameterField("width", "Largeur", "Largeur extérieure de la boîte.", Kind::length({30, 300}, 1, 120),
                     sizeSection),
      ParameterField("depth", "Profondeur", "Profondeur extérieure de la boîte.", Kind::length({30, 300}, 1, 80),
                     sizeSection),
      ParameterField("height", "Hauteur", "Hauteur extérieure de la boîte.", Kind::length({10, 200}, 1, 40),
                     sizeSection),
      ParameterField("wallThickness", "Épaisseur de paroi", "Épaisseur des parois extérieures.",
                     Kind::length({0.8, 6}, 0.1, 1.6), wallSection),
      ParameterField("floorThickness", "Épaisseur du fond", "Épaisseur du fond de la boîte.",
                     Kind::length({0.6, 6}, 0.1, 1.6), wallSection),
      ParameterField("cornerRadius", "Rayon des coins", "Arrondi des angles verticaux.", Kind::length({0, 30}, 0.5, 3),
                     sizeSection),
      ParameterField("columns", "Colonnes", "Nombre de compartiments selon la largeur.",
                     Kind::integer(compartmentsRange, 3), gridSection),
      ParameterField("rows", "Rangées", "Nombre de compartiments selon la profondeur.",
                     Kind::integer(compartmentsRange, 2), gridSection),
      ParameterField("dividerThickness", "Épaisseur des cloisons", "Épaisseur des cloisons entre compartiments.",
                     Kind::length({0.8, 4}, 0.1, 1.2), gridSection),
      ParameterField("labelHolder", "Porte-étiquette", "Cadre sur la face avant où glisser une étiquette par le haut.",
                     Kind::toggle(true), labelSection),
      ParameterField("labelWidth", "Largeur de l'étiquette", "Largeur de l'étiquette à glisser.",
                     Kind::length({10, 200}, 1, 40), labelSection, withLabel()),
      ParameterField("labelHeight", "Hauteur de l'étiquette", "Hauteur de l'étiquette à glisser.",
                     Kind::length({5, 100}, 1, 15), labelSection, withLabel()),
      ParameterField("labelSlotGap", "Jour du porte-étiquette",
                     "Espace où glisse l'étiquette, entre la paroi et la façade.", Kind::length({0.4, 3}, 0.1, 1),
                     labelSection, withLabel()),
  });
}

std::vector<CompartmentBox::Parameters> CompartmentBox::examples() {
  return {
      {120, 80, 40, 1.6, 1.6, 3, 3, 2, 1.2, true, 40, 15, 1},
      {200, 100, 30, 1.6, 1.6, 3, 6, 3, 1.2, false, 40, 15, 1},
      {80, 80, 60, 2, 1.6, 3, 2, 2, 1.2, true, 50, 20, 1},
  };
}

std::vector<ValidationIssue> CompartmentBox::Parameters::validationIssues(const PrintProfile& profile) const {
  std::vector<ValidationIssue> issues;
  const Millimeters m2 = profile.minimumWall();
  const Millimeters m3 = profile.recommendedWall();
  const Millimeters s = dividerThickness;
  const CompartmentGrid g = grid();
  if (wallThickness < m2) {
    issues.push_back({"wallThickness", "Paroi plus fine que deux lignes de buse.", Severity::blocking});
  }
  if (s < m2) {
    issues.push_back({"dividerThickness", "Cloison plus fine que deux lignes de buse.", Severity::blocking});
  }
  if (std::min(width, depth) < 2 * cornerRadius) {
    issues.push_back({"cornerRadius", "Rayon plus grand que la moitié du plus petit côté.", Severity::blocking});
  }
  if (!(floorThickness < height)) {
    issues.push_back({"floorThickness", "Fond plus épais que la boîte.", Severity::blocking});
  }
  if (g.compartmentWidth() < 2 * s.value) {
    issues.push_back({"columns", "Trop de compartiments pour la largeur.", Severity::blocking});
  }
  if (g.compartmentDepth() < 2 * s.value) {
    issues.push_back({"rows", "Trop de compartiments pour la profondeur.", Severity::blocking});
  }
  if (labelHolder) {
    // The holder stays on the flat of the front face, between the corner roundings.
    if (width - 2 * cornerRadius < 2 * m3 + labelWidth) {
      issues.push_back({"labelWidth", "Étiquette plus large que la face avant.", Severity::blocking});
    }
    if (height < 2 * m3 + labelHeight) {
      issues.push_back({"labelHeight", "Étiquette plus haute que la boîte.", Severity::blocking});
    }
  }
  return issues;
}

LocalizedText CompartmentBox::shortDescription(const Parameters& parameters) {
  return LocalizedText("Boîte à %lld compartiments", {countProductText(parameters.columns, parameters.rows)});
}

std::vector<FunctionalDimension> CompartmentBox::dimensions(const Parameters& parameters, const PrintProfile&) {
  return parameters.grid().dimensions(parameters.height, parameters.floorThickness);
}

std::optional<Millimeters> CompartmentBox::sectionPlane(const Parameters& parameters, const PrintProfile&) {
  return parameters.grid().sectionPlane();
}

Solid CompartmentBox::labelHolderFrame(const Parameters& parameters, const PrintProfile& profile) {
  const Millimeters D = parameters.depth;
  const Millimeters H = parameters.height;
  const Millimeters lw = parameters.labelWidth;
  const Millimeters lh = parameters.labelHeight;
  const Millimeters g = parameters.labelSlotGap;
  const Millimeters rho = profile.recommendedWall();
  const Millimeters z0 = (H - lh) / 2;  // centred on the box's height
  const Millimeters top = z0 + lh;
  const Millimeters halfWidth = lw / 2 + rho;
  const Millimeters a = g + rho;  // how far the holder stands proud of the face
  const Millimeters front = -D / 2;
  if (!(z0 > Millimeters::zero)) {
    throw GeometryError::invalidParameter("labelHeight", "dépasse la hauteur de la boîte.");
  }

  // Under the holder's footprint, sloping at 45° back to the face. Where the slope would reach
  // below the bed it is cut flat at z = 0, so that the box always rests on the bed.
  std::vector<Vector3D> wedgePoints;
  for (const Millimeters x : {-halfWidth, halfWidth}) {
    wedgePoints.push_back({x, front, z0});
    wedgePoints.push_back({x, front - a, z0});
    if (z0 - a < Millimeters::zero) {
      wedgePoints.push_back({x, front - a + z0, 0});
      wedgePoints.push_back({x, front, 0});
    } else {
      wedgePoints.push_back({x, front, z0 - a});
    }
  }
  const Solid wedge = Solid::hull(wedgePoints);

  const Millimeters railY = front - a / 2;
  const Solid rail = Solid::box(rho, a, top - z0);
  const Solid leftRail = rail.translated(-(halfWidth - rho / 2), railY, z0);
  const Solid rightRail = rail.translated(halfWidth - rho / 2, railY, z0);

  const Millimeters plateY = front - g - rho / 2;
  const Solid plate = Solid::box(lw + 2 * rho, rho, top - z0).translated(0, plateY, z0);
  // Open to the top of the plate, so that the label slides in from above; 1 mm beyond both faces.
  const Solid window = Solid::box(lw - 2 * rho, rho + 2, lh - 2 * rho).translated(0, plateY, z0 + 2 * rho);
  return Solid::union_({wedge, plate.subtracting(window), leftRail, rightRail});
}

Solid CompartmentBox::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  requireCount(parameters.columns, compartmentsRange, "columns");
  requireCount(parameters.rows, compartmentsRange, "rows");
  const Millimeters H = parameters.height;
  const Millimeters t = parameters.wallThickness;
  const Millimeters f = parameters.floorThickness;
  const Millimeters r = parameters.cornerRadius;

  const RoundedShell rounded = RoundedShell::make(parameters.width, parameters.depth, H, t, f, r, profile);
  const Solid body = parameters.grid().addedTo(rounded.shell, rounded.outerBody, f, H);
  if (!parameters.labelHolder) {
    return body;
  }
  return body.union_(labelHolderFrame(parameters, profile));
}

}  // namespace zelto

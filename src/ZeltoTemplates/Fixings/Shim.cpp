#include "ZeltoTemplates/Fixings/Shim.hpp"

#include <algorithm>

#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Building/ScrewSizeOptions.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

ParameterSchema Shim::schema() {
  return ParameterSchema({
      ParameterField("length", "Longueur", "Longueur de la cale, du bout épais au bout mince.",
                     Kind::length({10, 200}, 1, 60), "Cale"),
      ParameterField("width", "Largeur", "Largeur de la cale.", Kind::length({5, 150}, 1, 30), "Cale"),
      ParameterField("thickEnd", "Épaisseur au bout épais", "Épaisseur la plus grande.",
                     Kind::length({0.4, 50}, 0.1, 5), "Cale"),
      ParameterField("thinEnd", "Épaisseur au bout mince",
                     "Épaisseur la plus petite ; égale à l'autre pour une cale plate.", Kind::length({0.4, 50}, 0.1, 1),
                     "Cale"),
      ParameterField("slot", "Fente de vis", "Fente ouverte côté épais, pour glisser la cale sous une vis.",
                     Kind::toggle(false), "Fixation"),
      ParameterField("screwSize", "Vis", "Diamètre de la vis qui passe dans la fente.",
                     Kind::choice(screwSizeOptions(), "M5"), "Fixation", ParameterField::Visibility::enabled("slot")),
  });
}

std::vector<Shim::Parameters> Shim::examples() {
  return {
      {60, 30, 5, 1, false, MetricSize::m5},
      {40, 40, 2, 2, true, MetricSize::m6},
      {100, 20, 10, 0.6, false, MetricSize::m5},
      {30, 25, 3, 3, true, MetricSize::m4},
  };
}

Millimeters Shim::Parameters::slotWidth() const {
  return ReferenceTables::clearanceHole(screwSize, ClearanceSeries::coarse);
}

std::vector<ValidationIssue> Shim::Parameters::validationIssues(const PrintProfile& profile) const {
  if (thickEnd < thinEnd) {
    return {{"thinEnd", "Le bout mince doit être moins épais que le bout épais.", ValidationIssue::Severity::blocking}};
  }
  // Two minimum walls on each side of the slot.
  if (slot && width < slotWidth() + 4 * profile.minimumWall()) {
    return {{"width", "Cale trop étroite pour la fente de vis.", ValidationIssue::Severity::blocking}};
  }
  if (thinEnd < 2 * profile.layerHeight) {
    return {{"thinEnd", "Bout mince sous deux couches : il s'imprimera mal.", ValidationIssue::Severity::warning}};
  }
  return {};
}

LocalizedText Shim::shortDescription(const Parameters& parameters) {
  if (parameters.thinEnd == parameters.thickEnd) {
    return LocalizedText("Cale plate de %@ mm, %@ mm de long",
                         {formattedNumber(parameters.thickEnd.value), formattedNumber(parameters.length.value)});
  }
  return LocalizedText("Cale en pente de %@ à %@ mm, %@ mm de long",
                       {formattedNumber(parameters.thinEnd.value), formattedNumber(parameters.thickEnd.value),
                        formattedNumber(parameters.length.value)});
}

namespace {

FunctionalDimension thicknessAt(Millimeters x, Millimeters thickness, std::string parameter) {
  return FunctionalDimension(Vector3D{x, 0, 0}, Vector3D{x, 0, thickness}, FunctionalDimension::Axis::z,
                             {FunctionalDimension::View::front}, 1, false, std::move(parameter), false, false, false,
                             std::nullopt, std::nullopt);
}

}  // namespace

std::vector<FunctionalDimension> Shim::dimensions(const Parameters& parameters, const PrintProfile&) {
  const Millimeters half = parameters.length / 2;
  std::vector<FunctionalDimension> dimensions = {thicknessAt(-half, parameters.thickEnd, "thickEnd")};
  if (parameters.thinEnd < parameters.thickEnd) {
    dimensions.push_back(thicknessAt(half, parameters.thinEnd, "thinEnd"));
  }
  return dimensions;
}

Solid Shim::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  // A zero thickness would flatten the side outline into a degenerate polygon.
  requirePositive(parameters.thickEnd, "thickEnd");
  requirePositive(parameters.thinEnd, "thinEnd");
  const Millimeters half = parameters.length / 2;
  const Profile2D side = polygonProfile(
      {{-half, Millimeters(0)}, {half, Millimeters(0)}, {half, parameters.thinEnd}, {-half, parameters.thickEnd}});
  // Extruded along z, then laid so that the extrusion runs along y, centred.
  Solid shim = Solid::extrude(side, parameters.width)
                   .rotated(Degrees(90.0), Degrees(0.0), Degrees(0.0))
                   .translated(0, parameters.width / 2, 0);
  if (parameters.slot) {
    const Millimeters width = parameters.slotWidth();
    const Solid slot =
        Solid::extrude(Profile2D::slot(half + width, width, Tessellation::standard), parameters.thickEnd + 2)
            .translated(-(half + width) / 2, 0, -1);
    shim = shim.subtracting(slot);
  }
  // The section keeps its whole outline up to the thin end's thickness.
  return chamferingBottom(shim, std::min(parameters.thinEnd / 3, profile.edgeRadius));
}

}  // namespace zelto

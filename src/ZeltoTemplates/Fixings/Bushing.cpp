#include "ZeltoTemplates/Fixings/Bushing.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/FacetedSolid.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

using Kind = ParameterField::Kind;

ParameterSchema Bushing::schema() {
  return ParameterSchema({
      ParameterField("innerDiameter", "Diamètre intérieur", "Diamètre de l'axe qui traverse la bague.",
                     Kind::length({1, 100}, 0.1, 8), "Bague"),
      ParameterField("outerDiameter", "Diamètre extérieur", "Diamètre extérieur de la bague.",
                     Kind::length({3, 120}, 0.1, 12), "Bague"),
      ParameterField("height", "Hauteur", "Longueur de la bague, collerette comprise.", Kind::length({1, 100}, 0.5, 15),
                     "Bague"),
      ParameterField("flange", "Collerette", "Rebord qui empêche la bague de traverser son logement.",
                     Kind::toggle(true), "Collerette"),
      ParameterField("flangeDiameter", "Diamètre de la collerette", "Diamètre extérieur du rebord.",
                     Kind::length({4, 150}, 0.5, 18), "Collerette", ParameterField::Visibility::enabled("flange")),
      ParameterField("flangeThickness", "Épaisseur de la collerette", "Épaisseur du rebord.",
                     Kind::length({0.6, 20}, 0.1, 2), "Collerette", ParameterField::Visibility::enabled("flange")),
  });
}

std::vector<Bushing::Parameters> Bushing::examples() {
  return {{8, 12, 15, true, 18, 2}, {6, 10, 8, false, 14, 1.5}, {22, 28, 20, true, 36, 3}, {3, 6, 5, true, 9, 1}};
}

std::vector<ValidationIssue> Bushing::Parameters::validationIssues(const PrintProfile& profile) const {
  // Only the first rule that holds is reported; the wall is measured to the nominal bore.
  if ((outerDiameter - innerDiameter) / 2 < profile.minimumWall()) {
    return {{"outerDiameter", "Paroi plus fine que deux lignes de buse.", ValidationIssue::Severity::blocking}};
  }
  if (holeLeavesNoWall(outerDiameter, innerDiameter, profile)) {
    return {{"outerDiameter", "Paroi percée par le trou compensé.", ValidationIssue::Severity::blocking}};
  }
  if (flange && flangeDiameter <= outerDiameter) {
    return {{"flangeDiameter", "La collerette doit dépasser de la bague.", ValidationIssue::Severity::blocking}};
  }
  if (flange && flangeThickness >= height) {
    return {
        {"flangeThickness", "Collerette plus épaisse que la bague n'est haute.", ValidationIssue::Severity::blocking}};
  }
  return {};
}

LocalizedText Bushing::shortDescription(const Parameters& parameters) {
  return LocalizedText(
      parameters.flange ? "Bague à collerette Ø %@ / %@ mm" : "Bague Ø %@ / %@ mm",
      {formattedNumber(parameters.innerDiameter.value), formattedNumber(parameters.outerDiameter.value)});
}

std::vector<FunctionalDimension> Bushing::dimensions(const Parameters& parameters, const PrintProfile&) {
  using Axis = FunctionalDimension::Axis;
  using View = FunctionalDimension::View;
  const Millimeters bore = parameters.innerDiameter / 2;
  std::vector<FunctionalDimension> dimensions = {
      FunctionalDimension(Vector3D{-bore, 0, parameters.height}, Vector3D{bore, 0, parameters.height}, Axis::x,
                          {View::top}, 1, false, "innerDiameter", false, false, false,
                          FunctionalDimension::Symbol::diameter, std::nullopt),
  };
  if (parameters.flange) {
    const Millimeters rim = parameters.flangeDiameter / 2;
    dimensions.emplace_back(Vector3D{rim, 0, 0}, Vector3D{rim, 0, parameters.flangeThickness}, Axis::z,
                            std::vector<View>{View::front}, 1, false, "flangeThickness", false, false, false,
                            std::nullopt, std::nullopt);
  }
  return dimensions;
}

namespace {

// The sleeve and its flange as Booleans make them, for measures the drawn surface cannot carry: a
// bore reaching a side, a flange not wider than the sleeve or as high.
Solid bushingByBooleans(const Bushing::Parameters& p, const PrintProfile& profile) {
  Solid body = Solid::cylinder(p.outerDiameter / 2, p.height, Tessellation::standard);
  if (p.flange) {
    body = body.union_(Solid::cylinder(p.flangeDiameter / 2, p.flangeThickness, Tessellation::standard));
  }
  return body.subtracting(compensatedHole(p.innerDiameter, p.height + 2, profile));
}

// Whether the sleeve and its flange can be drawn face by face around the bore: each outline wider
// than what it encloses, on its flats, and the flange lower than the sleeve.
bool bushingDrawable(const Bushing::Parameters& p, const PrintProfile& profile) {
  const bool sleeveHoldsBore =
      !holeLeavesNoWall(p.outerDiameter, p.innerDiameter, profile) && p.height > Millimeters::zero;
  if (!p.flange) {
    return sleeveHoldsBore;
  }
  // The sleeve's corners lie on its circle, which must pass inside the flange's flats.
  const Millimeters rim = p.flangeDiameter / 2;
  const auto rimSides = static_cast<double>(Tessellation::standard.segmentsForRadius(rim));
  return sleeveHoldsBore && p.outerDiameter / 2 < rim * std::cos(std::numbers::pi / rimSides) &&
         p.flangeThickness > Millimeters::zero && p.flangeThickness < p.height;
}

// Bottom, walls and tops drawn around the bore: no Boolean.
Solid drawnBushing(const Bushing::Parameters& p, const PrintProfile& profile) {
  const FacetedSolid::Frame& xy = FacetedSolid::horizontal;
  const Profile2D bore = FacetedSolid::reversed(roundHoleSection(p.innerDiameter, profile));
  const Profile2D sleeve = Profile2D::circle(p.outerDiameter / 2, Tessellation::standard);
  const double h = p.height.value;
  FacetedSolid surface;
  if (p.flange) {
    const Profile2D rim = Profile2D::circle(p.flangeDiameter / 2, Tessellation::standard);
    const double f = p.flangeThickness.value;
    surface.addFace(xy, FacetedSolid::joined({rim, bore}), 0, false);
    surface.addWalls(xy, rim, 0, f);
    surface.addFace(xy, FacetedSolid::joined({rim, FacetedSolid::reversed(sleeve)}), f, true);
    surface.addWalls(xy, sleeve, f, h);
  } else {
    surface.addFace(xy, FacetedSolid::joined({sleeve, bore}), 0, false);
    surface.addWalls(xy, sleeve, 0, h);
  }
  surface.addFace(xy, FacetedSolid::joined({sleeve, bore}), h, true);
  surface.addWalls(xy, bore, 0, h);
  return surface.solid();
}

}  // namespace

Solid Bushing::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const auto& [innerDiameter, outerDiameter, height, flange, flangeDiameter, flangeThickness] = parameters;
  const Solid bushing =
      bushingDrawable(parameters, profile) ? drawnBushing(parameters, profile) : bushingByBooleans(parameters, profile);

  // A quarter of the face it stands on, measured as printed out to the corners of a polyhole:
  // bevelled from both of its edges by half the sleeve's wall, a bushing without a flange would have
  // nothing left to stand on.
  const Millimeters foot = flange ? flangeDiameter : outerDiameter;
  Millimeters chamfer =
      std::min({height / 3, (foot / 2 - holeReach(innerDiameter, profile)) * 0.25, profile.edgeRadius});
  // The bevel stays within the flange, whose top is the first change of section: a band reaching
  // it would have no uniform outline to inset.
  if (flange) {
    chamfer = std::min(chamfer, flangeThickness / 2);
  }
  return chamferingBottom(bushing, chamfer);
}

}  // namespace zelto

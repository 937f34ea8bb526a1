#include "ZeltoTemplates/Storage/LidBox.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/BoundingBox.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/Counts.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Severity = ValidationIssue::Severity;
using LidStyle = LidBox::LidStyle;

constexpr ClosedRange<std::int64_t> compartmentsRange{1, LidBox::mostCompartments};

bool isLipped(LidStyle style) { return style != LidStyle::sliding; }

// The clearance between the lip and the box wall: a resting lid is looser than a press-fit one.
Millimeters lipClearance(LidStyle style, const PrintProfile& profile) {
  return style == LidStyle::resting ? 2 * profile.fitClearance : profile.fitClearance;
}

// The box's outline moved inwards by `inset`: the rounded corners keep their centres, so a
// corner radius smaller than the inset becomes a sharp corner, as a true offset makes it.
Profile2D insetOutline(const LidBox::Parameters& p, Millimeters inset) {
  return Profile2D::roundedRectangle(p.width - 2 * inset, p.depth - 2 * inset,
                                     std::max(Millimeters(0), p.cornerRadius - inset), Tessellation::standard);
}

// The outline inset by `inset` at the back and sides, squared off in front and reaching y = `front`:
// a sliding lid's shape and the groove it runs in. One contour, so one extrusion and no union.
Profile2D frontOpenOutline(const LidBox::Parameters& p, Millimeters inset, Millimeters front) {
  const Profile2D::Contour rounded = insetOutline(p, inset).contours.front();  // counter-clockwise
  const double halfWidth = (p.width / 2 - inset).value;
  const std::size_t n = rounded.size();
  // From the first point of the back half after a point of the front half, once round.
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (rounded[i].y.value >= 0 && rounded[(i + n - 1) % n].y.value < 0) {
      start = i;
      break;
    }
  }
  Profile2D::Contour contour = {Point2D{halfWidth, front.value}};
  for (std::size_t k = 0; k < n; ++k) {
    const Point2D& point = rounded[(start + k) % n];
    if (point.y.value >= 0) {
      contour.push_back(point);
    }
  }
  contour.push_back(Point2D{-halfWidth, front.value});
  return Profile2D(std::move(contour));
}

// A box of the given size placed to span x, y and z from the given lows.
Solid placedBox(Millimeters width, Millimeters depth, Millimeters height, Millimeters x0, Millimeters y0,
                Millimeters z0) {
  return Solid::box(width, depth, height).translated(x0 + width / 2, y0 + depth / 2, z0);
}

FunctionalDimension dimension(Vector3D from, Vector3D to, Axis axis, std::vector<View> views,
                              std::optional<std::string> parameter) {
  return FunctionalDimension(from, to, axis, std::move(views), 1, false, std::move(parameter), false, false, false,
                             std::nullopt, std::nullopt);
}

}  // namespace

std::string_view rawValue(LidStyle style) {
  switch (style) {
    case LidStyle::resting:
      return "resting";
    case LidStyle::pressFit:
      return "pressFit";
    case LidStyle::sliding:
      return "sliding";
  }
  return "resting";
}

Millimeters LidBox::Parameters::dividerTop(const PrintProfile& profile) const {
  const Millimeters k = profile.fitClearance;
  return isLipped(lidStyle) ? height - lipHeight - k : height - wallThickness - lidThickness - 2 * k;
}

ParameterSchema LidBox::schema() {
  const char* sizeSection = "Dimensions";
  const char* wallSection = "Parois";
  const char* lidSection = "Couvercle";
  const char* compartmentSection = "Compartiments";
  return ParameterSchema({
      ParameterField("width", "Largeur", "Largeur extérieure de la boîte.", Kind::length({20, 300}, 1, 80),
                     sizeSection),
      ParameterField("depth", "Profondeur", "Profondeur extérieure de la boîte.", Kind::length({20, 300}, 1, 50),
                     sizeSection),
      ParameterField("height", "Hauteur", "Hauteur extérieure de la boîte, sans le couvercle.",
                     Kind::length({10, 250}, 1, 30), sizeSection),
      ParameterField("cornerRadius", "Rayon des coins", "Arrondi des angles verticaux.", Kind::length({0, 30}, 0.5, 4),
                     sizeSection),
      ParameterField("wallThickness", "Épaisseur de paroi", "Épaisseur des parois extérieures.",
                     Kind::length({0.8, 6}, 0.1, 2), wallSection),
      ParameterField("floorThickness", "Épaisseur du fond", "Épaisseur du fond de la boîte.",
                     Kind::length({0.6, 6}, 0.1, 1.6), wallSection),
      ParameterField(
          "lidStyle", "Type de couvercle", "Posé, emboîté par friction ou coulissant dans des rainures.",
          Kind::choice({{"resting", "Posé"}, {"pressFit", "Emboîté"}, {"sliding", "Coulissant"}}, "pressFit"),
          lidSection),
      ParameterField("lidThickness", "Épaisseur du couvercle", "Épaisseur de la plaque du couvercle.",
                     Kind::length({0.8, 6}, 0.1, 2), lidSection),
      ParameterField("lipHeight", "Hauteur de la lèvre", "Hauteur de la lèvre qui centre le couvercle dans la boîte.",
                     Kind::length({1, 20}, 0.5, 4), lidSection,
                     ParameterField::Visibility(
                         "lidStyle", {ParameterValue::choice("resting"), ParameterValue::choice("pressFit")})),
      ParameterField("columns", "Colonnes", "Nombre de compartiments selon la largeur.",
                     Kind::integer(compartmentsRange, 1), compartmentSection),
      ParameterField("rows", "Rangées", "Nombre de compartiments selon la profondeur.",
                     Kind::integer(compartmentsRange, 1), compartmentSection),
      ParameterField("dividerThickness", "Épaisseur des cloisons", "Épaisseur des cloisons entre compartiments.",
                     Kind::length({0.8, 4}, 0.1, 1.2), compartmentSection),
  });
}

std::vector<LidBox::Parameters> LidBox::examples() {
  return {
      {80, 50, 30, 2, 1.6, 4, LidStyle::pressFit, 2, 4, 1, 1, 1.2},
      {90, 80, 50, 2.4, 1.6, 8, LidStyle::resting, 2, 4, 1, 1, 1.2},
      {70, 45, 25, 2.4, 1.6, 1, LidStyle::sliding, 1.6, 4, 1, 1, 1.2},
      {90, 80, 40, 2, 1.6, 4, LidStyle::pressFit, 2, 4, 3, 2, 1.2},
  };
}

std::vector<ValidationIssue> LidBox::Parameters::validationIssues(const PrintProfile& profile) const {
  std::vector<ValidationIssue> issues;
  const Millimeters m = profile.minimumWall();
  const Millimeters k = profile.fitClearance;
  const Millimeters w = wallThickness;
  const Millimeters t = dividerThickness;
  if (w < m) {
    issues.push_back({"wallThickness", "Paroi plus fine que deux lignes de buse.", Severity::blocking});
  }
  if (std::min(width, depth) < 2 * cornerRadius) {
    issues.push_back({"cornerRadius", "Rayon plus grand que la moitié du plus petit côté.", Severity::blocking});
  }
  const Millimeters lidPart = isLipped(lidStyle) ? lipHeight : lidThickness;
  if (!(w + floorThickness + lidPart < height)) {
    issues.push_back({"height", "Boîte trop basse pour son fond et son couvercle.", Severity::blocking});
  }
  if (hasDividers()) {
    if (t < m) {
      issues.push_back({"dividerThickness", "Cloison plus fine que deux lignes de buse.", Severity::blocking});
    }
    if (compartmentWidth() < 2 * t.value) {
      issues.push_back({"columns", "Trop de compartiments pour la largeur.", Severity::blocking});
    }
    if (compartmentDepth() < 2 * t.value) {
      issues.push_back({"rows", "Trop de compartiments pour la profondeur.", Severity::blocking});
    }
  }
  if (isLipped(lidStyle) && !(4 * w + 4 * k < std::min(width, depth))) {
    issues.push_back({"width", "Boîte trop étroite pour la lèvre du couvercle.", Severity::blocking});
  }
  if (lidStyle == LidStyle::sliding && w < 2 * m) {
    issues.push_back({"wallThickness", "Un couvercle coulissant demande une paroi d'au moins quatre lignes de buse.",
                      Severity::blocking});
  }
  // A grid that the clearances leave without height is not built: say so rather than drop it.
  if (hasDividers() && !(dividerTop(profile) > floorThickness)) {
    issues.push_back(
        {"height", "Boîte trop basse pour ses cloisons : elles ne seront pas construites.", Severity::warning});
  }
  return issues;
}

LocalizedText LidBox::shortDescription(const Parameters& parameters) {
  return LocalizedText("Boîte %@ × %@ × %@ mm avec couvercle",
                       {formattedNumber(parameters.width.value), formattedNumber(parameters.depth.value),
                        formattedNumber(parameters.height.value)});
}

std::vector<FunctionalDimension> LidBox::dimensions(const Parameters& parameters, const PrintProfile& profile) {
  std::vector<FunctionalDimension> dimensions =
      parameters.grid().dimensions(parameters.height, parameters.floorThickness);
  if (isLipped(parameters.lidStyle)) {
    const double W = parameters.width.value;
    const double L = parameters.lidThickness.value;
    const double P = parameters.lipHeight.value;
    const double u = W / 2 - parameters.wallThickness.value - lipClearance(parameters.lidStyle, profile).value;
    const double centre = W + lidGap;
    dimensions.push_back(dimension({centre, 0, 0}, {W / 2 + lidGap, 0, L}, Axis::z, {View::front}, "lidThickness"));
    dimensions.push_back(dimension({centre, 0, 0}, {centre - u, 0, L + P}, Axis::z, {View::front}, "lipHeight"));
    dimensions.push_back(
        dimension({centre - u, 0, L + P}, {centre + u, 0, L + P}, Axis::x, {View::front}, std::nullopt));
  }
  return dimensions;
}

std::optional<Millimeters> LidBox::sectionPlane(const Parameters& parameters, const PrintProfile&) {
  return parameters.grid().sectionPlane();
}

Solid LidBox::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  requireCount(parameters.columns, compartmentsRange, "columns");
  requireCount(parameters.rows, compartmentsRange, "rows");
  const Parameters& p = parameters;
  const Millimeters W = p.width;
  const Millimeters D = p.depth;
  const Millimeters H = p.height;
  const Millimeters w = p.wallThickness;
  const Millimeters f = p.floorThickness;
  const Millimeters L = p.lidThickness;
  const Millimeters k = profile.fitClearance;
  const Millimeters e = profile.edgeRadius;

  const Profile2D outline = insetOutline(p, Millimeters(0));
  const Solid outerBody = Solid::extrude(outline, H);
  const Solid cavity = Solid::extrude(insetOutline(p, w), H - f + 1).translated(0, 0, f);
  // The bevel stays below the floor's top, whatever the profile's edge radius.
  const Solid shell = chamferingBottom(outerBody.subtracting(cavity), std::min(e, f / 2));

  if (isLipped(p.lidStyle)) {
    const Solid box = p.grid().addedTo(shell, outerBody, f, p.dividerTop(profile));
    const Millimeters g = lipClearance(p.lidStyle, profile);
    const Profile2D ring = insetOutline(p, w + g).addingHoles({insetOutline(p, 2 * w + g)});
    const Solid plate = Solid::extrude(outline, L);
    const Solid lip = Solid::extrude(ring, p.lipHeight).translated(0, 0, L);
    const Solid lid = chamferingBottom(lip.union_(plate), std::min(L / 2, e));
    return laidBeside(box, lid);
  }

  // The groove follows the outline half a wall in, and runs straight out through the front.
  const Millimeters grooveFloor = H - w - L - k;
  const Millimeters grooveHeight = L + k;
  const Millimeters grooveWidth = W - w;
  const Solid groove =
      Solid::extrude(frontOpenOutline(p, w / 2, -D / 2 - 1), grooveHeight).translated(0, 0, grooveFloor);
  const Solid frontOpening =
      placedBox(grooveWidth, w + 2, H - grooveFloor + 1, -grooveWidth / 2, -D / 2 - 1, grooveFloor);
  const Solid box = p.grid()
                        .addedTo(shell, outerBody, f, p.dividerTop(profile))
                        .subtracting(std::vector<Solid>{groove, frontOpening});

  // The groove's shape less the clearance, flush with the front face.
  const Solid lid = Solid::extrude(frontOpenOutline(p, w / 2 + k, -D / 2), L);
  return laidBeside(box, lid);
}

}  // namespace zelto

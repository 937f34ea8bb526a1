#include "ZeltoTemplates/Home/CalibrationCoupon.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ZeltoGeometry/LoftSection.hpp"
#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/Placement.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Symbol = FunctionalDimension::Symbol;

// The plate, centred on y = 7.5 so that it and the pins in front of it are centred together.
constexpr double plateWidth = 90;
constexpr double plateDepth = 40;
constexpr double plateCornerRadius = 3;
constexpr double plateCentreY = 7.5;

constexpr double testHoleY = 18.5;
constexpr double fitHoleY = 0.5;
constexpr double pinY = -21.5;
constexpr double testLabelY = 9.5;
constexpr double fitLabelY = -7.5;

constexpr double pinHeadRadius = 6;
constexpr double pinHeadHeight = 2;
// The shank passes the plate and this much more, and ends in a 45° lead-in of this length.
constexpr double pinOverhang = 3;
constexpr double pinLeadIn = 0.5;

// From 0.5 mm into the pin's head to 1.5 mm into the plate, past its bevel.
constexpr double tabFrontY = -16;
constexpr double tabBackY = -11;

// The labels are fixed texts, never the locale's numbers: the coupon is one solid everywhere.
constexpr std::array<std::string_view, 6> testLabels = {"3", "4", "5", "6", "8", "10"};
constexpr std::array<std::string_view, 4> fitLabels = {"0,1", "0,2", "0,3", "0,4"};
constexpr std::string_view labelFont = "Helvetica-Bold";
constexpr double labelSize = 5;
constexpr double labelDepth = 0.6;
// Beyond the top face, so that the cut leaves no skin.
constexpr double labelHeight = 1.6;

constexpr double testHoleX(std::size_t i) { return -37.5 + 15 * static_cast<double>(i); }
constexpr double fitHoleX(std::size_t j) { return -22.5 + 15 * static_cast<double>(j); }

// A fit pin standing on its head: the head on the bed, then the shank, whose diameter is the fit
// hole's less the clearance on both flanks.
Solid fitPin(std::size_t j, double thickness) {
  const double r = (CalibrationCoupon::fitHoleDiameter().value - 2 * CalibrationCoupon::fitClearances()[j].value) / 2;
  const double top = thickness + pinOverhang;
  return Solid::revolve(polygonProfile({{0, 0},
                                        {pinHeadRadius, 0},
                                        {pinHeadRadius, pinHeadHeight},
                                        {r, pinHeadHeight},
                                        {r, top - pinLeadIn},
                                        {r - pinLeadIn, top},
                                        {0, top}}),
                        Degrees(360), Tessellation::standard);
}

// The j + 1 notches that tell pin j apart once snapped off, cut into its head on the side away
// from its tab, about the pin's axis.
void addNotches(std::size_t j, std::vector<Solid>& cutters) {
  const Solid notch = Solid::box(2, 1, 4).translated(pinHeadRadius, 0, -1);
  for (std::size_t k = 0; k <= j; ++k) {
    const double angle = -90 + (static_cast<double>(k) - static_cast<double>(j) / 2) * 30;
    cutters.push_back(notch.rotated(Degrees(0), Degrees(0), Degrees(angle)).translated(fitHoleX(j), pinY, 0));
  }
}

// The engraved labels in place on the bed, made once: their texts, font and size never change, and
// opening the font and uniting each label's glyphs cost as much as cutting them. Solids are
// immutable and safe to share between threads.
const std::vector<Solid>& labelCutters() {
  static const std::vector<Solid> labels = [] {
    std::vector<Solid> made;
    const auto label = [&made](std::string_view text, double x, double y) {
      made.push_back(Solid::text(text, labelFont, labelSize, labelHeight, Tessellation::standard).translated(x, y, 0));
    };
    for (std::size_t i = 0; i < testLabels.size(); ++i) {
      label(testLabels[i], testHoleX(i), testLabelY);
    }
    for (std::size_t j = 0; j < fitLabels.size(); ++j) {
      label(fitLabels[j], fitHoleX(j), fitLabelY);
    }
    return made;
  }();
  return labels;
}

// A hole through the plate of thickness `t`, its bottom edge bevelled at 45° by `bevel` as the
// plate's own bevel would: the hole's outline grown by the bevel at the bed, narrowing to the
// outline at height `bevel`, and continued below the bed so that it cuts cleanly. Bevelling the
// holed plate as a whole gives the same solid, but the band it rebuilds lies on every hole's wall
// and sends the Booleans to exact arithmetic: seconds instead of milliseconds.
Solid throughHole(Millimeters diameter, double t, double bevel, const PrintProfile& nominal) {
  const Solid hole = roundHole(diameter, t + 2, -1, nominal);
  if (!(bevel > 0)) {
    return hole;
  }
  const Profile2D outline = hole.section(Millimeters(t / 2)).simplified();
  return Solid::loft(std::vector<LoftSection>{{outline.offset(bevel + 1), -1}, {outline, bevel}, {outline, t + 1}});
}

}  // namespace

std::optional<Millimeters> CalibrationCoupon::holeCompensation(
    const std::vector<std::optional<Millimeters>>& measured) {
  constexpr std::size_t fewestReadings = 3;
  const auto nominal = holeDiameters();
  const std::size_t read = std::min(measured.size(), nominal.size());
  double sum = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < read; ++i) {
    // An infinite reading would make the mean infinite and the clamp report a full ±0.5 mm.
    if (measured[i] && std::isfinite(measured[i]->value) && measured[i]->value > 0) {
      sum += nominal[i].value - measured[i]->value;
      ++count;
    }
  }
  if (count < fewestReadings) {
    return std::nullopt;
  }
  const double rounded = std::round(sum / static_cast<double>(count) * 100) / 100;
  return Millimeters(std::clamp(rounded, -0.5, 0.5));
}

ParameterSchema CalibrationCoupon::schema() {
  const char* section = "Pièce";
  return ParameterSchema({
      ParameterField("thickness", "Épaisseur", "Épaisseur de la plaque, donc profondeur des trous à mesurer.",
                     Kind::length({2.5, 6}, 0.5, 3), section),
      ParameterField("labels", "Marquage",
                     "Grave le diamètre sous chaque trou et le jeu sous chaque trou d'emboîtement.", Kind::toggle(true),
                     section),
  });
}

std::vector<CalibrationCoupon::Parameters> CalibrationCoupon::examples() { return {{3, true}, {4, true}, {3, false}}; }

std::vector<ValidationIssue> CalibrationCoupon::Parameters::validationIssues(const PrintProfile& profile) const {
  // Nothing the profile editor allows may block the coupon: the calibration builds it with the
  // profile it is calibrating.
  if (labels && profile.nozzleDiameter > 0.6) {
    return {{"labels", "Marquage peu lisible avec une buse de plus de 0,6 mm.", ValidationIssue::Severity::warning}};
  }
  return {};
}

LocalizedText CalibrationCoupon::shortDescription(const Parameters& parameters) {
  return LocalizedText("Pièce de calibration de %@ mm d'épaisseur", {formattedNumber(parameters.thickness.value)});
}

std::vector<FunctionalDimension> CalibrationCoupon::dimensions(const Parameters& parameters, const PrintProfile&) {
  const double t = parameters.thickness.value;
  const auto topDiameter = [t](double x, double y, double diameter, std::int64_t count) {
    return FunctionalDimension({x - diameter / 2, y, t}, {x + diameter / 2, y, t}, Axis::x, {View::top}, count, false,
                               std::nullopt, false, false, false, Symbol::diameter, std::nullopt);
  };
  std::vector<FunctionalDimension> dimensions;
  for (std::size_t i = 0; i < holeDiameters().size(); ++i) {
    dimensions.push_back(topDiameter(testHoleX(i), testHoleY, holeDiameters()[i].value, 1));
  }
  dimensions.push_back(
      topDiameter(fitHoleX(0), fitHoleY, fitHoleDiameter().value, static_cast<std::int64_t>(fitClearances().size())));
  dimensions.emplace_back(Vector3D{fitHoleX(0), 25, 0}, Vector3D{fitHoleX(0), 25, t}, Axis::z,
                          std::vector<View>{View::sectionB}, 1, false, "thickness", false, false, false, std::nullopt,
                          std::nullopt);
  return dimensions;
}

std::optional<Millimeters> CalibrationCoupon::sectionPlane(const Parameters&, const PrintProfile&) {
  return Millimeters(fitHoleX(0));
}

Solid CalibrationCoupon::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  const double t = parameters.thickness.value;
  // The holes are what the calibration measures: at their nominal size, whatever compensation the
  // profile holds (measuring compensated holes would undo the last calibration), but polygonal when
  // the profile makes real parts' holes so.
  PrintProfile nominal = profile;
  nominal.holeCompensation = 0;

  // The bevel under the plate's outline and under every hole.
  const double bevel = std::min({profile.edgeRadius.value, 1.0, t / 3});
  const Solid plate = chamferingBottom(
      Solid::plate(Profile2D::roundedRectangle(plateWidth, plateDepth, plateCornerRadius, Tessellation::standard),
                   parameters.thickness)
          .translated(0, plateCentreY, 0),
      Millimeters(bevel));

  std::vector<Solid> cutters;
  for (std::size_t i = 0; i < holeDiameters().size(); ++i) {
    cutters.push_back(throughHole(holeDiameters()[i], t, bevel, nominal).translated(testHoleX(i), testHoleY, 0));
  }
  const Solid fitHole = throughHole(fitHoleDiameter(), t, bevel, nominal);
  for (std::size_t j = 0; j < fitClearances().size(); ++j) {
    cutters.push_back(fitHole.translated(fitHoleX(j), fitHoleY, 0));
  }
  if (parameters.labels) {
    for (const Solid& label : labelCutters()) {
      cutters.push_back(label.translated(0, 0, t - labelDepth));
    }
  }

  // Thin enough to snap off by hand: two nozzle lines wide and two layers high, within bounds that
  // keep them printable and breakable with any nozzle.
  const double tabWidth = std::clamp(profile.minimumWall().value, 0.6, 2.0);
  const double tabHeight = std::clamp(2 * profile.layerHeight.value, 0.2, 1.0);
  const Solid tab = Solid::box(tabWidth, tabBackY - tabFrontY, tabHeight).translated(0, (tabFrontY + tabBackY) / 2, 0);
  std::vector<Solid> parts{plate};
  for (std::size_t j = 0; j < fitClearances().size(); ++j) {
    parts.push_back(fitPin(j, t).translated(fitHoleX(j), pinY, 0));
    parts.push_back(tab.translated(fitHoleX(j), 0, 0));
    addNotches(j, cutters);
  }
  // The holes, labels and notches lie apart from the tabs, and the notches apart from the plate:
  // one union of the plain pieces and one subtraction of every cutter give the same solid as cutting
  // each piece on its own, with far fewer triangles in the union.
  return Solid::union_(parts).subtracting(cutters);
}

}  // namespace zelto

#include "ZeltoTemplates/Home/HexKeyHolder.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoGeometry/Vector3D.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/FeatureDimension.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Building/ScrewSizeOptions.hpp"
#include "ZeltoTemplates/Model/FormattedNumber.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Severity = ValidationIssue::Severity;
using KeySize = HexKeyHolder::KeySize;

struct KeyRow {
  const char* rawValue;
  double acrossFlats;
  // Engraved as fixed text, never the locale's number, so that the block is one solid everywhere.
  const char* engraving;
  const char* label;
};

// In the order of KeySize.
constexpr std::array<KeyRow, HexKeyHolder::allKeySizes.size()> keyRows{{
    {"1.5", 1.5, "1,5", "1,5 mm"},
    {"2", 2, "2", "2 mm"},
    {"2.5", 2.5, "2,5", "2,5 mm"},
    {"3", 3, "3", "3 mm"},
    {"4", 4, "4", "4 mm"},
    {"5", 5, "5", "5 mm"},
    {"6", 6, "6", "6 mm"},
    {"8", 8, "8", "8 mm"},
    {"10", 10, "10", "10 mm"},
}};

const KeyRow& rowOf(KeySize size) { return keyRows.at(static_cast<std::size_t>(size)); }

constexpr std::string_view labelFont = "Helvetica-Bold";
constexpr double labelSize = 4;
constexpr double labelDepth = 0.6;
// Engraved letters are cut from a solid this tall, standing out above the top face.
constexpr double labelSolidHeight = 1.6;
// The room a label needs along the row, and the band in front of the sockets that carries them.
constexpr double labelPitch = 7;
constexpr double labelBandDepth = 7;
// The labels' centres stand this far behind the front face.
constexpr double labelInset = 4;
// A full set does not tip over with a block at least this deep.
constexpr double shallowestBlock = 30;
// Keys stand badly in sockets shallower than this.
constexpr double shallowestSocket = 10;
// The tabs: room round the screw hole, their greatest thickness, and how far they reach into the
// block so that the two make one body.
constexpr double tabMaterial = 8;
constexpr double thickestTab = 4;
constexpr double tabOverlap = 1;

}  // namespace

std::string_view rawValue(HexKeyHolder::KeySize size) { return rowOf(size).rawValue; }

ParameterSchema HexKeyHolder::schema() {
  const char* keySection = "Clés";
  const char* blockSection = "Bloc";
  const char* fixingSection = "Fixation";
  std::vector<ChoiceOption> sizes;
  for (const KeyRow& row : keyRows) {
    sizes.emplace_back(row.rawValue, LocalizedText(row.label));
  }
  return ParameterSchema({
      ParameterField("smallestKey", "Plus petite clé", "Taille de la plus petite clé rangée.",
                     Kind::choice(sizes, "1.5"), keySection),
      ParameterField("largestKey", "Plus grande clé",
                     "Taille de la plus grande clé rangée ; toutes les tailles de la série entre les deux ont leur "
                     "logement.",
                     Kind::choice(sizes, "10"), keySection),
      ParameterField("height", "Hauteur", "Hauteur du bloc.", Kind::length({10, 60}, 1, 24), blockSection),
      ParameterField("floorThickness", "Épaisseur du fond", "Matière sous les logements.",
                     Kind::length({1.2, 5}, 0.1, 2), blockSection),
      ParameterField("wallThickness", "Épaisseur de paroi", "Paroi entre deux logements et autour d'eux.",
                     Kind::length({1.2, 6}, 0.1, 2.4), blockSection),
      ParameterField("labels", "Marquage", "Grave la taille devant chaque logement.", Kind::toggle(true), blockSection),
      ParameterField("mountingTab", "Pattes de fixation", "Une patte vissable à chaque bout du bloc.",
                     Kind::toggle(false), fixingSection),
      ParameterField("screwSize", "Vis", "Diamètre des vis des pattes.", Kind::choice(screwSizeOptions(), "M4"),
                     fixingSection, ParameterField::Visibility::enabled("mountingTab")),
  });
}

std::vector<HexKeyHolder::Parameters> HexKeyHolder::examples() {
  return {
      {KeySize::mm1_5, KeySize::mm10, 24, 2, 2.4, true, false, MetricSize::m4},
      {KeySize::mm2, KeySize::mm6, 30, 2, 2.4, true, true, MetricSize::m4},
      {KeySize::mm1_5, KeySize::mm4, 18, 2, 2.4, false, false, MetricSize::m4},
  };
}

std::int64_t HexKeyHolder::Parameters::keyCount() const {
  const auto first = static_cast<std::int64_t>(smallestKey);
  const auto last = static_cast<std::int64_t>(largestKey);
  return last >= first ? last - first + 1 : 0;
}

std::vector<double> HexKeyHolder::Parameters::keySizes() const {
  std::vector<double> sizes;
  for (std::size_t i = static_cast<std::size_t>(smallestKey); i <= static_cast<std::size_t>(largestKey); ++i) {
    sizes.push_back(keyRows.at(i).acrossFlats);
  }
  return sizes;
}

std::vector<double> HexKeyHolder::Parameters::socketSizes(const PrintProfile& profile) const {
  std::vector<double> sizes = keySizes();
  for (double& size : sizes) {
    size += 2 * profile.fitClearance.value;
  }
  return sizes;
}

std::vector<double> HexKeyHolder::Parameters::socketCentres(const PrintProfile& profile) const {
  const std::vector<double> sockets = socketSizes(profile);
  const double w = wallThickness.value;
  const double pitch = labels ? labelPitch : 0;
  std::vector<double> centres;
  if (sockets.empty()) {
    return centres;
  }
  double x = -blockWidth(profile) / 2 + std::max(w + sockets.front() / 2, pitch / 2);
  for (std::size_t k = 0; k < sockets.size(); ++k) {
    centres.push_back(x);
    if (k + 1 < sockets.size()) {
      x += std::max((sockets[k] + sockets[k + 1]) / 2 + w, pitch);
    }
  }
  return centres;
}

double HexKeyHolder::Parameters::blockWidth(const PrintProfile& profile) const {
  const std::vector<double> sockets = socketSizes(profile);
  if (sockets.empty()) {
    return 0;
  }
  const double w = wallThickness.value;
  const double pitch = labels ? labelPitch : 0;
  double width = std::max(w + sockets.front() / 2, pitch / 2) + std::max(w + sockets.back() / 2, pitch / 2);
  for (std::size_t k = 0; k + 1 < sockets.size(); ++k) {
    width += std::max((sockets[k] + sockets[k + 1]) / 2 + w, pitch);
  }
  return width;
}

double HexKeyHolder::Parameters::blockDepth(const PrintProfile& profile) const {
  const std::vector<double> sockets = socketSizes(profile);
  const double largest = sockets.empty() ? 0 : sockets.back();
  // The sockets' corners point along y.
  return std::max(shallowestBlock, 2 * largest / std::sqrt(3.0) + 2 * wallThickness.value + labelBand());
}

double HexKeyHolder::Parameters::labelBand() const { return labels ? labelBandDepth : 0; }

double HexKeyHolder::Parameters::tabLength() const {
  return ReferenceTables::clearanceHole(screwSize, ClearanceSeries::medium).value + tabMaterial;
}

double HexKeyHolder::Parameters::tabThickness() const { return std::min(thickestTab, height.value / 2); }

std::vector<ValidationIssue> HexKeyHolder::Parameters::validationIssues(const PrintProfile& profile) const {
  std::vector<ValidationIssue> issues;
  if (largestKey < smallestKey) {
    issues.push_back({"largestKey", "La plus grande clé est plus petite que la plus petite.", Severity::blocking});
  }
  if (wallThickness < profile.minimumWall()) {
    issues.push_back({"wallThickness", "Paroi plus fine que deux lignes de buse.", Severity::blocking});
  }
  // The hole is centred along the tab, between the block and the tab's free end.
  if (mountingTab &&
      holeLeavesNoWallBetweenFlats(Millimeters(tabLength()),
                                   ReferenceTables::clearanceHole(screwSize, ClearanceSeries::medium), profile)) {
    issues.push_back({"screwSize", "Patte percée par le trou compensé.", Severity::blocking});
  }
  if (height.value - floorThickness.value < shallowestSocket) {
    issues.push_back({"height", "Logements peu profonds : les clés tiennent mal.", Severity::warning});
  }
  return issues;
}

LocalizedText HexKeyHolder::shortDescription(const Parameters& parameters) {
  return LocalizedText(
      "Support de %lld clés six pans, de %@ à %@ mm",
      {std::to_string(parameters.keyCount()), formattedNumber(rowOf(parameters.smallestKey).acrossFlats),
       formattedNumber(rowOf(parameters.largestKey).acrossFlats)});
}

std::optional<Millimeters> HexKeyHolder::sectionPlane(const Parameters& parameters, const PrintProfile& profile) {
  const std::vector<double> centres = parameters.socketCentres(profile);
  if (centres.empty()) {
    return std::nullopt;
  }
  return Millimeters(centres.back());
}

std::vector<FunctionalDimension> HexKeyHolder::dimensions(const Parameters& parameters, const PrintProfile& profile) {
  const std::vector<double> sockets = parameters.socketSizes(profile);
  const std::vector<double> centres = parameters.socketCentres(profile);
  if (sockets.empty()) {
    return {};
  }
  const double H = parameters.height.value;
  const double y = parameters.labelBand() / 2;
  const double xL = centres.back();
  const double xS = centres.front();
  return {
      featureDimension({xL - sockets.back() / 2, y, H}, {xL + sockets.back() / 2, y, H}, Axis::x, View::top,
                       "largestKey"),
      featureDimension({xS - sockets.front() / 2, y, H}, {xS + sockets.front() / 2, y, H}, Axis::x, View::top,
                       "smallestKey"),
      featureDimension({xL, y, 0}, {xL, y, parameters.floorThickness.value}, Axis::z, View::sectionB, "floorThickness"),
  };
}

Solid HexKeyHolder::makeSolid(const Parameters& parameters, const PrintProfile& profile) {
  // The key count derives from the two choices and never exceeds the series; in the wrong order
  // there is nothing to build.
  if (parameters.keyCount() < 1) {
    throw GeometryError::invalidParameter("largestKey", "est plus petite que la plus petite clé.");
  }
  const double H = parameters.height.value;
  const double floor = parameters.floorThickness.value;
  const double W = parameters.blockWidth(profile);
  const double D = parameters.blockDepth(profile);
  const double b = parameters.labelBand();
  Solid block = Solid::box(Millimeters(W), Millimeters(D), parameters.height);

  std::vector<Solid> cutters;
  const std::vector<double> sockets = parameters.socketSizes(profile);
  const std::vector<double> centres = parameters.socketCentres(profile);
  const auto first = static_cast<std::size_t>(parameters.smallestKey);
  for (std::size_t k = 0; k < sockets.size(); ++k) {
    // Flats facing ±x, so that the keys' arms lie along the row's depth.
    const Profile2D socket = Profile2D::regularPolygon(6, Millimeters(sockets[k] / std::sqrt(3.0)), Degrees(90.0));
    cutters.push_back(Solid::extrude(socket, Millimeters(H - floor + 1)).translated(centres[k], b / 2, floor));
    if (parameters.labels) {
      cutters.push_back(Solid::text(keyRows.at(first + k).engraving, labelFont, Millimeters(labelSize),
                                    Millimeters(labelSolidHeight), Tessellation::standard)
                            .translated(centres[k], -D / 2 + labelInset, H - labelDepth));
    }
  }

  double bevel = std::min(profile.edgeRadius.value, floor / 2);
  if (parameters.mountingTab) {
    const double a = parameters.tabLength();
    const double tau = parameters.tabThickness();
    const Millimeters hole(ReferenceTables::clearanceHole(parameters.screwSize, ClearanceSeries::medium));
    const Solid tab = Solid::box(Millimeters(a + tabOverlap), Millimeters(D), Millimeters(tau));
    std::vector<Solid> parts{block};
    for (const double side : {-1.0, 1.0}) {
      parts.push_back(tab.translated(side * (W / 2 + (a - tabOverlap) / 2), 0, 0));
      cutters.push_back(compensatedHole(hole, Millimeters(tau + 2), profile).translated(side * (W / 2 + a / 2), 0, 0));
    }
    block = Solid::union_(parts);
    bevel = std::min(bevel, tau / 2);
  }
  return chamferingBottom(block.subtracting(cutters), Millimeters(bevel));
}

}  // namespace zelto

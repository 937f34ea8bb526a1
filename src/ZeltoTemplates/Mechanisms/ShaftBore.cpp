#include "ZeltoTemplates/Mechanisms/ShaftBore.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Model/ChoiceOption.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;

constexpr const char* boreSection = "Alésage";

struct GrooveRow {
  double largestBore;  // the row holds bores above the previous row's up to this one
  double width;
  double depth;
};

constexpr std::array<GrooveRow, 9> grooveTable = {{
    {8, 2, 1.0},
    {10, 3, 1.4},
    {12, 4, 1.8},
    {17, 5, 2.3},
    {22, 6, 2.8},
    {30, 8, 3.3},
    {38, 10, 3.3},
    {44, 12, 3.3},
    {50, 14, 3.8},
}};

constexpr double smallestKeyedBore = 6;

}  // namespace

std::string_view rawValue(ShaftProfile profile) {
  switch (profile) {
    case ShaftProfile::round:
      return "round";
    case ShaftProfile::dFlat:
      return "dFlat";
    case ShaftProfile::keyway:
      return "keyway";
  }
  return "round";
}

std::optional<ShaftBore::HubGroove> ShaftBore::hubGroove(Millimeters bore) {
  // Written so that a NaN bore finds no row.
  if (!(bore.value >= smallestKeyedBore)) {
    return std::nullopt;
  }
  for (const GrooveRow& row : grooveTable) {
    if (bore.value <= row.largestBore) {
      return HubGroove{row.width, row.depth};
    }
  }
  return std::nullopt;
}

std::vector<ParameterField> ShaftBore::fields(ClosedRange<double> boreRange, double boreStep, Millimeters boreDefault,
                                              ShaftProfile shaftDefault, Millimeters flatDepthDefault) {
  std::vector<ChoiceOption> options = {{"round", "Rond"}, {"dFlat", "À méplat"}, {"keyway", "À clavette"}};
  return {
      ParameterField("shaft", "Axe", "Forme de l'axe : rond, à méplat (en D) ou à clavette.",
                     Kind::choice(std::move(options), std::string(rawValue(shaftDefault))), boreSection),
      ParameterField("bore", "Diamètre de l'axe",
                     "Diamètre nominal de l'axe ; le trou est élargi par la compensation de l'imprimante.",
                     Kind::length(boreRange, boreStep, boreDefault), boreSection),
      ParameterField("flatDepth", "Profondeur du méplat",
                     "Hauteur enlevée par le plat de l'axe, mesurée depuis son diamètre.",
                     Kind::length({0.1, 5}, 0.05, flatDepthDefault), boreSection,
                     ParameterField::Visibility("shaft", {ParameterValue::choice("dFlat")})),
  };
}

std::vector<Solid> ShaftBore::cutters(Millimeters top, const PrintProfile& profile) const {
  const Millimeters h = profile.holeCompensation;
  const Solid hole = roundHole(bore, top + 1, -1, profile);
  switch (shaft) {
    case ShaftProfile::round:
      break;
    case ShaftProfile::dFlat: {
      // The flat moves out by half the compensation, as the hole's wall does.
      const Millimeters flat = bore / 2 - flatDepth + h / 2;
      const Millimeters depth = flat + bore;
      const Solid keep = Solid::box(2 * bore, depth, top + 3).translated(0, flat - depth / 2, -2);
      return {hole.intersection(keep)};
    }
    case ShaftProfile::keyway:
      if (const std::optional<HubGroove> groove = hubGroove(bore)) {
        const Millimeters width = groove->width + h;
        const Millimeters reachY = bore / 2 + groove->depth + h / 2;
        return {hole, Solid::box(width, reachY, top + 1).translated(0, reachY / 2, -1)};
      }
      break;
  }
  return {hole};
}

Solid ShaftBore::cutInto(const Solid& body, std::vector<Solid> others, Millimeters top, Millimeters bevel,
                         const PrintProfile& profile) const {
  std::vector<Solid> bore = cutters(top, profile);
  if (!(bevel > Millimeters::zero) || bore.size() < 2) {
    others.insert(others.end(), bore.begin(), bore.end());
    return chamferingBottom(body.subtracting(others), bevel);
  }
  others.push_back(bore.front());
  const Solid bevelled = chamferingBottom(body.subtracting(others), bevel);
  return bevelled.subtracting(std::vector<Solid>(bore.begin() + 1, bore.end()));
}

Millimeters ShaftBore::reach(const PrintProfile& profile) const {
  const Millimeters hole = holeReach(bore, profile);
  if (shaft != ShaftProfile::keyway) {
    return hole;
  }
  const std::optional<HubGroove> groove = hubGroove(bore);
  if (!groove) {
    return hole;
  }
  const Millimeters h = profile.holeCompensation;
  const Millimeters corner = std::hypot(((groove->width + h) / 2).value, (bore / 2 + groove->depth + h / 2).value);
  return std::max(hole, corner);
}

void ShaftBore::appendIssues(Millimeters limit, const PrintProfile& profile,
                             std::vector<ValidationIssue>& issues) const {
  if (limit - reach(profile) < profile.minimumWall()) {
    issues.emplace_back("bore", "Paroi autour de l'alésage plus fine que deux lignes de buse.",
                        ValidationIssue::Severity::blocking);
  }
  if (shaft == ShaftProfile::dFlat && flatDepth >= bore / 2) {
    issues.emplace_back("flatDepth", "Méplat plus profond que le rayon de l'axe.", ValidationIssue::Severity::blocking);
  }
  if (shaft == ShaftProfile::keyway && bore < Millimeters(smallestKeyedBore)) {
    issues.emplace_back("shaft", "Clavette normalisée à partir d'un axe de 6 mm.", ValidationIssue::Severity::blocking);
  }
}

FunctionalDimension ShaftBore::dimension(Millimeters z) const {
  const Millimeters r = bore / 2;
  return FunctionalDimension(Vector3D{-r, 0, z}, Vector3D{r, 0, z}, FunctionalDimension::Axis::x,
                             {FunctionalDimension::View::sectionA}, 1, false, "bore", false, false, false,
                             FunctionalDimension::Symbol::diameter, std::nullopt);
}

}  // namespace zelto

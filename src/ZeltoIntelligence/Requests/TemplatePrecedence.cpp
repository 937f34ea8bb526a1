#include "ZeltoIntelligence/Requests/TemplatePrecedence.hpp"

namespace zelto {

const std::vector<TemplatePrecedenceRule>& templatePrecedence() {
  static const std::vector<TemplatePrecedenceRule> rules{
      {"box.hinged", {"mech.hinge", "box.lid"}},
      {"mech.gear", {"mech.wheel"}},
      {"storage.drawers", {"box.compartments", "box.lid", "storage.tray"}},
      {"storage.batteries", {"storage.tray", "plate.perforated"}},
      {"storage.tray", {"plate.perforated"}},
      {"box.compartments", {"storage.tray"}},
      {"fixing.shim", {"fixing.spacer"}},
      {"workshop.screws", {"box.compartments"}},
      {"home.handle", {"storage.drawers"}},
      {"fixing.cap", {"home.foot"}},
      {"home.riser", {"home.foot", "fixing.cap"}},
  };
  return rules;
}

const std::vector<std::string_view>& cylinderRivals() {
  static const std::vector<std::string_view> rivals{"shape.tube", "shape.hexprism", "shape.ring", "shape.extrusion"};
  return rivals;
}

}  // namespace zelto

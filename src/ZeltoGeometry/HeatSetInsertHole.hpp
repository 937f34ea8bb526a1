#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// The hole to print for a heat-set threaded insert.
struct HeatSetInsertHole {
  Millimeters holeDiameter;          // diameter of the printed hole
  Millimeters insertLength;          // length of the insert, the least depth of the hole
  Millimeters minimumWallThickness;  // least wall to leave around the hole

  friend bool operator==(const HeatSetInsertHole&, const HeatSetInsertHole&) = default;
};

// JSON: {"holeDiameter", "insertLength", "minimumWallThickness"}, all three required.
void to_json(nlohmann::json& json, const HeatSetInsertHole& hole);
void from_json(const nlohmann::json& json, HeatSetInsertHole& hole);

}  // namespace zelto

template <>
struct std::hash<zelto::HeatSetInsertHole> {
  std::size_t operator()(const zelto::HeatSetInsertHole& hole) const noexcept;
};

#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// The clearance to add for a fit when printing a material with a nozzle.
struct PrintClearance {
  Millimeters nozzleDiameter;
  std::string material;
  Millimeters clearance;

  friend bool operator==(const PrintClearance&, const PrintClearance&) = default;
};

// JSON: {"nozzleDiameter": number, "material": string, "clearance": number}, all three required.
void to_json(nlohmann::json& json, const PrintClearance& clearance);
void from_json(const nlohmann::json& json, PrintClearance& clearance);

}  // namespace zelto

template <>
struct std::hash<zelto::PrintClearance> {
  std::size_t operator()(const zelto::PrintClearance& clearance) const noexcept;
};

#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/Units.hpp"
#include "ZeltoTemplates/Model/Material.hpp"

namespace zelto {

// The user's printer and habits, read by every template and by the print check. No member has an
// enforced range: editors apply their own.
struct PrintProfile {
  Millimeters nozzleDiameter;
  Millimeters layerHeight;
  Millimeters fitClearance;  // gap between two parts that fit into each other
  Millimeters edgeRadius;    // chamfer of the edges resting on the bed; 0 keeps them sharp
  Material material;
  bool supportFree;
  Millimeters holeCompensation;  // added to every hole diameter; negative shrinks holes
  bool polyholes;                // holes as polygons with few sides
  Millimeters bedWidth;
  Millimeters bedDepth;

  // 0.4 nozzle, 0.2 layers and clearance, sharp edges, PLA without supports, 220 × 220 bed.
  static const PrintProfile& standard();
  static Millimeters defaultBedSide() { return Millimeters(220.0); }
  // The bed sides that editors offer; neither construction nor decoding applies it.
  static ClosedRange<double> bedSideRange() { return {50.0, 1000.0}; }

  // Two and three nozzle widths, rounded to the nearest thousandth (halves away from zero).
  Millimeters minimumWall() const;
  Millimeters recommendedWall() const;

  friend bool operator==(const PrintProfile& a, const PrintProfile& b);
};

std::size_t hashValue(const PrintProfile& profile);

// JSON form: one object of the ten members. Decoding takes the standard value for every key that
// is missing or null, fails on a wrong type or an unknown material, and ignores other keys.
void to_json(nlohmann::json& json, const PrintProfile& profile);
void from_json(const nlohmann::json& json, PrintProfile& profile);

}  // namespace zelto

template <>
struct std::hash<zelto::PrintProfile> {
  std::size_t operator()(const zelto::PrintProfile& profile) const { return zelto::hashValue(profile); }
};

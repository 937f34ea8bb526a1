#pragma once

#include <cstddef>
#include <functional>

namespace zelto {

// The limits the print check measures against. Every field starts at its standard value.
struct PrintCheckThresholds {
  double overhangAngle = 45.0;     // degrees from the vertical
  double bridgeInfo = 10.0;        // mm; longer bridges are reported
  double bridgeWarning = 30.0;     // mm; longer bridges are warnings
  double cantileverIgnored = 2.0;  // mm; cantilevers reaching this far or less are ignored
  double negligibleArea = 2.0;     // mm²; smaller regions are dropped

  static const PrintCheckThresholds& standard();

  friend bool operator==(const PrintCheckThresholds&, const PrintCheckThresholds&) = default;
};

std::size_t hashValue(const PrintCheckThresholds& thresholds);

}  // namespace zelto

template <>
struct std::hash<zelto::PrintCheckThresholds> {
  std::size_t operator()(const zelto::PrintCheckThresholds& thresholds) const { return zelto::hashValue(thresholds); }
};

#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ZeltoGeometry/Units.hpp"
#include "ZeltoPrintCheck/PrintFinding.hpp"
#include "ZeltoPrintCheck/SuggestedOrientation.hpp"

namespace zelto {

// Everything the print check says about a part.
struct PrintReport {
  std::vector<PrintFinding> findings;  // most severe first, then in kind order
  CubicMillimeters volume;             // signed: negative for an inward-wound mesh
  double estimatedMass = 0.0;          // grams
  std::chrono::seconds estimatedDuration{0};
  double contactArea = 0.0;  // mm² touching the bed
  std::optional<SuggestedOrientation> orientation;

  // The highest level among the findings; nothing without findings.
  std::optional<PrintFinding::Level> level() const;
  // The number of findings of exactly `level`.
  std::int64_t count(PrintFinding::Level level) const;

  // No findings, everything zero, no orientation.
  static const PrintReport& empty();

  friend bool operator==(const PrintReport&, const PrintReport&) = default;
};

std::size_t hashValue(const PrintReport& report);

}  // namespace zelto

template <>
struct std::hash<zelto::PrintReport> {
  std::size_t operator()(const zelto::PrintReport& report) const { return zelto::hashValue(report); }
};

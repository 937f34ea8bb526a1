#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace zelto {

// How the slicer is assumed to fill the part, for the mass and time estimates. Every field starts at
// its standard value.
struct SlicingAssumptions {
  std::int64_t perimeters = 2;  // lines around every surface
  double infill = 0.15;         // fraction of the interior that is filled
  double speed = 60.0;          // mm/s

  static const SlicingAssumptions& standard();

  friend bool operator==(const SlicingAssumptions&, const SlicingAssumptions&) = default;
};

std::size_t hashValue(const SlicingAssumptions& assumptions);

}  // namespace zelto

template <>
struct std::hash<zelto::SlicingAssumptions> {
  std::size_t operator()(const zelto::SlicingAssumptions& assumptions) const { return zelto::hashValue(assumptions); }
};

#pragma once

#include <cstddef>
#include <functional>

#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// A plain washer of the normal series; its measures are fixed once made.
class PlainWasher {
 public:
  PlainWasher(Millimeters innerDiameter, Millimeters outerDiameter, Millimeters thickness)
      : innerDiameter_(innerDiameter), outerDiameter_(outerDiameter), thickness_(thickness) {}

  Millimeters innerDiameter() const { return innerDiameter_; }
  Millimeters outerDiameter() const { return outerDiameter_; }
  Millimeters thickness() const { return thickness_; }

  friend bool operator==(const PlainWasher&, const PlainWasher&) = default;

 private:
  Millimeters innerDiameter_;
  Millimeters outerDiameter_;
  Millimeters thickness_;
};

}  // namespace zelto

template <>
struct std::hash<zelto::PlainWasher> {
  std::size_t operator()(const zelto::PlainWasher& washer) const noexcept;
};

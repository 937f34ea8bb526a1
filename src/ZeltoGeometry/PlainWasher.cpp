#include "ZeltoGeometry/PlainWasher.hpp"

#include "ZeltoFoundation/Hashing.hpp"

std::size_t std::hash<zelto::PlainWasher>::operator()(const zelto::PlainWasher& washer) const noexcept {
  std::size_t seed = zelto::hashDouble(washer.innerDiameter().value);
  seed = zelto::hashCombine(seed, zelto::hashDouble(washer.outerDiameter().value));
  return zelto::hashCombine(seed, zelto::hashDouble(washer.thickness().value));
}

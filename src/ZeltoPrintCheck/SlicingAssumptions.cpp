#include "ZeltoPrintCheck/SlicingAssumptions.hpp"

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

const SlicingAssumptions& SlicingAssumptions::standard() {
  static const SlicingAssumptions assumptions;
  return assumptions;
}

std::size_t hashValue(const SlicingAssumptions& assumptions) {
  std::size_t seed = std::hash<std::int64_t>{}(assumptions.perimeters);
  seed = hashCombine(seed, hashDouble(assumptions.infill));
  return hashCombine(seed, hashDouble(assumptions.speed));
}

}  // namespace zelto

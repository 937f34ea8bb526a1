#include "ZeltoPrintCheck/SuggestedOrientation.hpp"

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

std::size_t hashValue(const SuggestedOrientation& orientation) {
  std::size_t seed = hashDouble(orientation.normal[0]);
  seed = hashCombine(seed, hashDouble(orientation.normal[1]));
  seed = hashCombine(seed, hashDouble(orientation.normal[2]));
  seed = hashCombine(seed, hashDouble(orientation.area));
  seed = hashCombine(seed, std::hash<bool>{}(orientation.isCurrent));
  seed = hashCombine(seed, hashDouble(orientation.rotationX.value));
  return hashCombine(seed, hashDouble(orientation.rotationY.value));
}

}  // namespace zelto

#include "ZeltoPrintCheck/PrintCheckThresholds.hpp"

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

const PrintCheckThresholds& PrintCheckThresholds::standard() {
  static const PrintCheckThresholds thresholds;
  return thresholds;
}

std::size_t hashValue(const PrintCheckThresholds& thresholds) {
  std::size_t seed = hashDouble(thresholds.overhangAngle);
  seed = hashCombine(seed, hashDouble(thresholds.bridgeInfo));
  seed = hashCombine(seed, hashDouble(thresholds.bridgeWarning));
  seed = hashCombine(seed, hashDouble(thresholds.cantileverIgnored));
  return hashCombine(seed, hashDouble(thresholds.negligibleArea));
}

}  // namespace zelto

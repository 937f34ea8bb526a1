#include "ZeltoIntelligence/Assistant/ParameterChange.hpp"

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

std::size_t hashValue(const ParameterChange& change) {
  std::size_t seed = std::hash<std::string>{}(change.key);
  // A presence flag before the value keeps "no old value" apart from every present one.
  seed = hashCombine(seed, change.oldValue ? 1 : 0);
  if (change.oldValue) seed = hashCombine(seed, hashValue(*change.oldValue));
  return hashCombine(seed, hashValue(change.newValue));
}

}  // namespace zelto

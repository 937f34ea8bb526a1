#include "ZeltoImport/Affine.hpp"

#include <cmath>

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

Affine Affine::multiplied(const Affine& other) const {
  return {
      a * other.a + c * other.b, b * other.a + d * other.b,     a * other.c + c * other.d,
      b * other.c + d * other.d, a * other.e + c * other.f + e, b * other.e + d * other.f + f,
  };
}

bool Affine::isFinite() const {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(e) &&
         std::isfinite(f);
}

std::size_t hashValue(const Affine& t) {
  std::size_t seed = hashDouble(t.a);
  for (double value : {t.b, t.c, t.d, t.e, t.f}) {
    seed = hashCombine(seed, hashDouble(value));
  }
  return seed;
}

}  // namespace zelto

#include "ZeltoPrintCheck/MaterialData.hpp"

namespace zelto {

double MaterialData::density(Material material) {
  switch (material) {
    case Material::pla:
      return 1.24;
    case Material::petg:
      return 1.27;
    case Material::abs:
      return 1.04;
    case Material::tpu:
      return 1.21;
  }
  // A value outside the enumeration weighs nothing rather than a guess.
  return 0.0;
}

}  // namespace zelto

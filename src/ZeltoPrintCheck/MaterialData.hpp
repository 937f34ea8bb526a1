#pragma once

#include "ZeltoTemplates/Model/Material.hpp"

namespace zelto {

// Physical data of the filaments.
struct MaterialData {
  // g/cm³.
  static double density(Material material);
};

}  // namespace zelto

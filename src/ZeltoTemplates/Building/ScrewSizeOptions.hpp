#pragma once

#include <vector>

#include "ZeltoTemplates/Model/ChoiceOption.hpp"

namespace zelto {

// The options of a screw-size field: every metric size, smallest first, its name ("M2" ... "M8")
// as identifier and as label.
std::vector<ChoiceOption> screwSizeOptions();

}  // namespace zelto

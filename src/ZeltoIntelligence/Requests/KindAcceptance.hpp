#pragma once

#include "ZeltoTemplates/Model/ParameterField.hpp"
#include "ZeltoTemplates/Model/ParameterValue.hpp"

namespace zelto {

// Whether a field of `kind` takes `value` as it stands: the matching case, within the range
// (bounds included) for lengths, integers and angles, one of the options for a choice.
bool kindAccepts(const ParameterField::Kind& kind, const ParameterValue& value);

}  // namespace zelto

#pragma once

#include "ZeltoTemplates/Model/ParameterValues.hpp"

namespace zelto::testing {

// Values of "shape.box" for a thin sheet standing upright, far wider than the standard bed: its
// print check finds several problems at once, the bed first.
inline ParameterValues oversizedSheet() {
  ParameterValues values;
  values.set("width", ParameterValue::length(Millimeters(300)));
  values.set("depth", ParameterValue::length(Millimeters(1)));
  values.set("height", ParameterValue::length(Millimeters(300)));
  values.set("edgeRadius", ParameterValue::length(Millimeters(0)));
  return values;
}

}  // namespace zelto::testing

#pragma once

#include "ZeltoApp/Core/Design.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace zelto {

// One request to the model generator. `sectioned` is true exactly when the viewport shows the
// section view; the printer profile drives the template build and the print check.
struct GenerationRequest {
  Design design;
  PrintProfile printProfile;
  bool sectioned = false;
};

}  // namespace zelto

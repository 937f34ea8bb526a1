#pragma once

#include "ZeltoApp/Core/GenerationError.hpp"
#include "ZeltoApp/Core/ModelGenerating.hpp"

namespace zelto {

// Builds, meshes, cuts for the section view, measures and checks a design on Qt's global thread
// pool. It keeps no state, so one generator serves any number of calls at once.
class TemplateModelGenerator : public ModelGenerating {
 public:
  QFuture<GeneratedModel> generate(const GenerationRequest& request) const override;

  // The same work on the calling thread; throws only GenerationError.
  static GeneratedModel generateNow(const GenerationRequest& request);
};

}  // namespace zelto

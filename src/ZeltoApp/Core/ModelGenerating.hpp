#pragma once

#include <QFuture>

#include "ZeltoApp/Core/GeneratedModel.hpp"
#include "ZeltoApp/Core/GenerationRequest.hpp"

namespace zelto {

// The one road from a design to a built part. The work runs away from the calling thread; the
// future fails only with a GenerationError.
class ModelGenerating {
 public:
  virtual ~ModelGenerating() = default;
  virtual QFuture<GeneratedModel> generate(const GenerationRequest& request) const = 0;
};

}  // namespace zelto

#pragma once

#include <string>

#include "ZeltoIntelligence/LanguageModels/GeneratedContent.hpp"
#include "ZeltoIntelligence/LanguageModels/GenerationSchema.hpp"

namespace zelto {

// A function a session offers its model. The session runs the calls the model asks for and puts
// the returned text in the transcript.
class Tool {
 public:
  virtual ~Tool() = default;

  virtual std::string name() const = 0;
  virtual std::string description() const = 0;
  virtual GenerationSchema parameters() const = 0;

  // The answer to one call; may throw, the session then fails with a tool-call error.
  virtual std::string call(const GeneratedContent& arguments) = 0;
};

}  // namespace zelto

#pragma once

#include <exception>

namespace zelto {

// A turn given up because its caller asked it to stop. Assistants report it as a failure: the
// caller that asked already knows why.
class CancellationError : public std::exception {
 public:
  const char* what() const noexcept override { return "CancellationError()"; }
};

}  // namespace zelto

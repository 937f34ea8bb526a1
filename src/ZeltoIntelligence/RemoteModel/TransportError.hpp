#pragma once

#include <stdexcept>
#include <string>

namespace zelto {

// A request that did not complete: no route, refused connection, TLS failure, time-out. The code
// tells a connection problem the user can fix from one that is the service's or the program's.
class TransportError : public std::runtime_error {
 public:
  enum class Code { cannotResolveHost, cannotConnect, timedOut, other };

  explicit TransportError(const std::string& message, Code code = Code::other)
      : std::runtime_error(message), code_(code) {}

  Code code() const noexcept { return code_; }

 private:
  Code code_;
};

}  // namespace zelto

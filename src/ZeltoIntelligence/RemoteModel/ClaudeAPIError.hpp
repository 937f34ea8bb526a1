#pragma once

#include <exception>
#include <optional>
#include <string>

namespace zelto {

// Why an exchange with the remote model failed. Its text form is the case name with its value in
// parentheses, a message as a quoted, escaped text: `invalidResponse("JSON illisible")`, `notFound`.
class ClaudeAPIError : public std::exception {
 public:
  enum class Case {
    rateLimited,      // status 429, with the delay the service asks for
    server,           // a status of 500 or more other than 503 and 529
    invalidRequest,   // any other status outside 200 to 299, with the service's message
    network,          // the request did not complete
    invalidResponse,  // a reply that cannot be used
    authentication,   // status 401, or a key that cannot be sent
    permission,       // status 403
    notFound,         // status 404
    overloaded,       // status 503 or 529
  };

  static ClaudeAPIError rateLimited(std::optional<double> retryAfter);
  static ClaudeAPIError server(int status);
  static ClaudeAPIError invalidRequest(std::string message);
  static ClaudeAPIError network(std::string message);
  static ClaudeAPIError invalidResponse(std::string message);
  // The cases without a value.
  explicit ClaudeAPIError(Case errorCase);

  Case errorCase() const noexcept { return case_; }
  // Seconds to wait, of `rateLimited`.
  const std::optional<double>& retryAfter() const noexcept { return retryAfter_; }
  // Of `server`; 0 for every other case.
  int status() const noexcept { return status_; }
  // Of `invalidRequest`, `network` and `invalidResponse`; empty for every other case.
  const std::string& message() const noexcept { return message_; }

  const std::string& description() const noexcept { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

  friend bool operator==(const ClaudeAPIError& a, const ClaudeAPIError& b) {
    return a.case_ == b.case_ && a.retryAfter_ == b.retryAfter_ && a.status_ == b.status_ && a.message_ == b.message_;
  }

 private:
  ClaudeAPIError(Case errorCase, std::string valueText);

  Case case_;
  std::optional<double> retryAfter_;
  int status_ = 0;
  std::string message_;
  std::string description_;
};

}  // namespace zelto

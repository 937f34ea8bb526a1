#include "ZeltoIntelligence/RemoteModel/ClaudeAPIError.hpp"

#include <cstdio>
#include <utility>

#include "ZeltoFoundation/Text/NumberText.hpp"

namespace zelto {

namespace {

const char* caseName(ClaudeAPIError::Case errorCase) {
  switch (errorCase) {
    case ClaudeAPIError::Case::rateLimited:
      return "rateLimited";
    case ClaudeAPIError::Case::server:
      return "server";
    case ClaudeAPIError::Case::invalidRequest:
      return "invalidRequest";
    case ClaudeAPIError::Case::network:
      return "network";
    case ClaudeAPIError::Case::invalidResponse:
      return "invalidResponse";
    case ClaudeAPIError::Case::authentication:
      return "authentication";
    case ClaudeAPIError::Case::permission:
      return "permission";
    case ClaudeAPIError::Case::notFound:
      return "notFound";
    case ClaudeAPIError::Case::overloaded:
      return "overloaded";
  }
  return "unknown";
}

// Between double quotes, with the quote, the backslash and control characters escaped.
std::string quotedText(const std::string& text) {
  std::string result = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        result += "\\\"";
        break;
      case '\\':
        result += "\\\\";
        break;
      case '\n':
        result += "\\n";
        break;
      case '\r':
        result += "\\r";
        break;
      case '\t':
        result += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char escape[16];
          std::snprintf(escape, sizeof escape, "\\u{%X}", static_cast<unsigned>(static_cast<unsigned char>(c)));
          result += escape;
        } else {
          result += c;
        }
    }
  }
  return result + "\"";
}

}  // namespace

ClaudeAPIError::ClaudeAPIError(Case errorCase) : ClaudeAPIError(errorCase, std::string()) {}

ClaudeAPIError::ClaudeAPIError(Case errorCase, std::string valueText)
    : case_(errorCase), description_(caseName(errorCase)) {
  if (!valueText.empty()) description_ += "(" + valueText + ")";
}

ClaudeAPIError ClaudeAPIError::rateLimited(std::optional<double> retryAfter) {
  ClaudeAPIError error(Case::rateLimited, retryAfter ? numberText(*retryAfter) : "nil");
  error.retryAfter_ = retryAfter;
  return error;
}

ClaudeAPIError ClaudeAPIError::server(int status) {
  ClaudeAPIError error(Case::server, integerText(status));
  error.status_ = status;
  return error;
}

ClaudeAPIError ClaudeAPIError::invalidRequest(std::string message) {
  ClaudeAPIError error(Case::invalidRequest, quotedText(message));
  error.message_ = std::move(message);
  return error;
}

ClaudeAPIError ClaudeAPIError::network(std::string message) {
  ClaudeAPIError error(Case::network, quotedText(message));
  error.message_ = std::move(message);
  return error;
}

ClaudeAPIError ClaudeAPIError::invalidResponse(std::string message) {
  ClaudeAPIError error(Case::invalidResponse, quotedText(message));
  error.message_ = std::move(message);
  return error;
}

}  // namespace zelto

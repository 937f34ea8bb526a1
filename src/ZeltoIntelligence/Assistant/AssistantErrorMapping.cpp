#include "ZeltoIntelligence/Assistant/AssistantErrorMapping.hpp"

#include <string>
#include <string_view>

#include "ZeltoIntelligence/LanguageModels/CancellationError.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModelError.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModelSession.hpp"
#include "ZeltoIntelligence/LanguageModels/PrivateCloudComputeLanguageModel.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeAPIError.hpp"
#include "ZeltoIntelligence/RemoteModel/TransportError.hpp"

namespace zelto {

namespace {

constexpr const char* cancelledRequest = "requête annulée";
constexpr const char* unknownFailure = "erreur inconnue";

AssistantError mapped(const LanguageModelError& error) {
  using Kind = LanguageModelError::Kind;
  switch (error.kind()) {
    case Kind::contextSizeExceeded:
      return AssistantError(AssistantError::Case::contextTooLong);
    case Kind::rateLimited:
      return AssistantError(AssistantError::Case::rateLimited);
    case Kind::guardrailViolation:
    case Kind::refusal:
      return AssistantError::refused();
    case Kind::unsupportedLanguageOrLocale:
      return AssistantError(AssistantError::Case::unsupportedLanguage);
    case Kind::timeout:
      return AssistantError(AssistantError::Case::network);
    case Kind::other:
      break;
  }
  return AssistantError::failed(error.what());
}

AssistantError mapped(const PrivateCloudComputeLanguageModel::Error& error) {
  using Kind = PrivateCloudComputeLanguageModel::Error::Kind;
  switch (error.kind()) {
    case Kind::networkFailure:
      return AssistantError(AssistantError::Case::network);
    case Kind::quotaLimitReached:
      return AssistantError::quotaReached(error.resetDate());
    case Kind::serviceUnavailable:
      return AssistantError(AssistantError::Case::serviceUnavailable);
  }
  return AssistantError::failed(error.what());
}

AssistantError mapped(const ClaudeAPIError& error) {
  using Case = ClaudeAPIError::Case;
  switch (error.errorCase()) {
    case Case::rateLimited:
      return AssistantError(AssistantError::Case::rateLimited);
    case Case::server:
    case Case::overloaded:
      return AssistantError(AssistantError::Case::serviceUnavailable);
    case Case::network:
      return AssistantError(AssistantError::Case::network);
    case Case::authentication:
    case Case::permission:
      return AssistantError(AssistantError::Case::authenticationFailed);
    case Case::notFound:
    case Case::invalidRequest:
    case Case::invalidResponse:
      break;
  }
  return AssistantError::failed(error.description());
}

AssistantError mapped(const TransportError& error) {
  switch (error.code()) {
    case TransportError::Code::cannotResolveHost:
    case TransportError::Code::cannotConnect:
    case TransportError::Code::timedOut:
      return AssistantError(AssistantError::Case::network);
    case TransportError::Code::other:
      break;
  }
  return AssistantError::failed(error.what());
}

bool mentionsContextOverflow(std::string_view description) {
  return description.find("maximum allowed") != std::string_view::npos ||
         description.find("exceededContextWindowSize") != std::string_view::npos;
}

}  // namespace

AssistantError assistantError(std::exception_ptr error) {
  if (!error) return AssistantError::failed(unknownFailure);
  try {
    std::rethrow_exception(error);
  } catch (const AssistantError& assistantError) {
    return assistantError;
  } catch (const LanguageModelError& modelError) {
    return mapped(modelError);
  } catch (const PrivateCloudComputeLanguageModel::Error& cloudError) {
    return mapped(cloudError);
  } catch (const ClaudeAPIError& remoteError) {
    return mapped(remoteError);
  } catch (const LanguageModelSession::ToolCallError& toolError) {
    return assistantError(toolError.underlyingError());
  } catch (const TransportError& transportError) {
    return mapped(transportError);
  } catch (const CancellationError&) {
    return AssistantError::failed(cancelledRequest);
  } catch (const std::exception& other) {
    if (mentionsContextOverflow(other.what())) return AssistantError(AssistantError::Case::contextTooLong);
    return AssistantError::failed(other.what());
  } catch (...) {
    return AssistantError::failed(unknownFailure);
  }
}

bool isRefusal(std::exception_ptr error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const LanguageModelError& modelError) {
    return modelError.kind() == LanguageModelError::Kind::guardrailViolation ||
           modelError.kind() == LanguageModelError::Kind::refusal;
  } catch (...) {
    return false;
  }
}

bool isContextOverflow(std::exception_ptr error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const LanguageModelError& modelError) {
    return modelError.kind() == LanguageModelError::Kind::contextSizeExceeded ||
           mentionsContextOverflow(modelError.what());
  } catch (const std::exception& other) {
    return mentionsContextOverflow(other.what());
  } catch (...) {
    return false;
  }
}

}  // namespace zelto

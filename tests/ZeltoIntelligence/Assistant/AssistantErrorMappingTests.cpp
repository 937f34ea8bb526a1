#include "ZeltoIntelligence/Assistant/AssistantErrorMapping.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <stdexcept>
#include <string>

#include "ZeltoIntelligence/LanguageModels/CancellationError.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModelError.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModelSession.hpp"
#include "ZeltoIntelligence/LanguageModels/PrivateCloudComputeLanguageModel.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeAPIError.hpp"
#include "ZeltoIntelligence/RemoteModel/TransportError.hpp"

namespace zelto {
namespace assistantErrorMappingTests {

using Case = AssistantError::Case;
using ModelKind = LanguageModelError::Kind;
using CloudError = PrivateCloudComputeLanguageModel::Error;

template <class Error>
std::exception_ptr failure(Error error) {
  return std::make_exception_ptr(std::move(error));
}

std::exception_ptr toolFailure(std::exception_ptr underlying) {
  return failure(LanguageModelSession::ToolCallError("lookupReferenceTable", std::move(underlying)));
}

TEST(AssistantErrorMappingTests, EveryFailureBecomesOneAssistantError) {
  const AssistantError::Date reset = AssistantError::Date(std::chrono::hours(1000));
  const ClaudeAPIError notFound(ClaudeAPIError::Case::notFound);
  const ClaudeAPIError tooLong = ClaudeAPIError::invalidRequest("prompt is too long: 250000 > maximum allowed");
  const struct {
    const char* name;
    std::exception_ptr error;
    AssistantError expected;
  } cases[] = {
      {"assistant", failure(AssistantError::invalidOutput("demande vide")),
       AssistantError::invalidOutput("demande vide")},
      {"context size", failure(LanguageModelError(ModelKind::contextSizeExceeded)),
       AssistantError(Case::contextTooLong)},
      {"model rate", failure(LanguageModelError(ModelKind::rateLimited)), AssistantError(Case::rateLimited)},
      {"guardrail", failure(LanguageModelError(ModelKind::guardrailViolation)), AssistantError::refused()},
      {"refusal", failure(LanguageModelError::refusal("Je ne peux pas.")), AssistantError::refused()},
      {"language", failure(LanguageModelError(ModelKind::unsupportedLanguageOrLocale)),
       AssistantError(Case::unsupportedLanguage)},
      {"model time-out", failure(LanguageModelError(ModelKind::timeout)), AssistantError(Case::network)},
      {"model other", failure(LanguageModelError::other("bad turn")),
       AssistantError::failed(LanguageModelError::other("bad turn").what())},
      {"cloud network", failure(CloudError(CloudError::Kind::networkFailure)), AssistantError(Case::network)},
      {"cloud quota", failure(CloudError(CloudError::Kind::quotaLimitReached, reset)),
       AssistantError::quotaReached(reset)},
      {"cloud service", failure(CloudError(CloudError::Kind::serviceUnavailable)),
       AssistantError(Case::serviceUnavailable)},
      {"remote rate", failure(ClaudeAPIError::rateLimited(30)), AssistantError(Case::rateLimited)},
      {"remote server", failure(ClaudeAPIError::server(500)), AssistantError(Case::serviceUnavailable)},
      {"remote overloaded", failure(ClaudeAPIError(ClaudeAPIError::Case::overloaded)),
       AssistantError(Case::serviceUnavailable)},
      {"remote network", failure(ClaudeAPIError::network("reset")), AssistantError(Case::network)},
      {"remote key", failure(ClaudeAPIError(ClaudeAPIError::Case::authentication)),
       AssistantError(Case::authenticationFailed)},
      {"remote permission", failure(ClaudeAPIError(ClaudeAPIError::Case::permission)),
       AssistantError(Case::authenticationFailed)},
      {"remote not found", failure(notFound), AssistantError::failed(notFound.description())},
      // The remote rule comes before the context-overflow test.
      {"remote too long", failure(tooLong), AssistantError::failed(tooLong.description())},
      {"tool time-out", toolFailure(failure(TransportError("Timeout was reached", TransportError::Code::timedOut))),
       AssistantError(Case::network)},
      {"tool refusal", toolFailure(failure(LanguageModelError(ModelKind::refusal))), AssistantError::refused()},
      {"tool assistant", toolFailure(failure(AssistantError(Case::rateLimited))), AssistantError(Case::rateLimited)},
      {"no host", failure(TransportError("Could not resolve host", TransportError::Code::cannotResolveHost)),
       AssistantError(Case::network)},
      {"refused connection", failure(TransportError("Couldn't connect", TransportError::Code::cannotConnect)),
       AssistantError(Case::network)},
      {"TLS", failure(TransportError("SSL peer certificate")), AssistantError::failed("SSL peer certificate")},
      {"unknown overflow", failure(std::runtime_error("input length exceeds the maximum allowed")),
       AssistantError(Case::contextTooLong)},
      {"unknown window", failure(std::runtime_error("exceededContextWindowSize(4096)")),
       AssistantError(Case::contextTooLong)},
      {"unknown", failure(std::runtime_error("disque plein")), AssistantError::failed("disque plein")},
      {"cancelled", failure(CancellationError()), AssistantError::failed("requête annulée")},
      {"not an exception", failure(42), AssistantError::failed("erreur inconnue")},
      {"nothing", std::exception_ptr(), AssistantError::failed("erreur inconnue")},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(assistantError(testCase.error), testCase.expected);
  }
}

TEST(AssistantErrorMappingTests, ContextOverflowIsTheModelsErrorOrItsTell) {
  const struct {
    const char* name;
    std::exception_ptr error;
    bool overflow;
  } cases[] = {
      {"context size", failure(LanguageModelError(ModelKind::contextSizeExceeded)), true},
      {"remote too long", failure(ClaudeAPIError::invalidRequest("prompt: 250000 > maximum allowed")), true},
      {"window", failure(std::runtime_error("exceededContextWindowSize")), true},
      {"tool", toolFailure(failure(std::runtime_error("maximum allowed"))), true},
      {"refusal", failure(LanguageModelError(ModelKind::refusal)), false},
      {"remote other", failure(ClaudeAPIError::invalidRequest("max_tokens: must be positive")), false},
      {"capitalised", failure(std::runtime_error("Maximum Allowed")), false},
      {"not an exception", failure(42), false},
      {"nothing", std::exception_ptr(), false},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(isContextOverflow(testCase.error), testCase.overflow);
  }
}

}  // namespace assistantErrorMappingTests
}  // namespace zelto

#include "ZeltoIntelligence/RemoteModel/ClaudeAPIError.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelto {
namespace claudeAPIErrorTests {

TEST(ClaudeAPIErrorTests, TextFormIsTheCaseNameWithItsValue) {
  using Case = ClaudeAPIError::Case;
  const std::vector<std::pair<ClaudeAPIError, std::string>> cases{
      {ClaudeAPIError::invalidResponse("réponse coupée au plafond de 16000 jetons"),
       R"(invalidResponse("réponse coupée au plafond de 16000 jetons"))"},
      {ClaudeAPIError::invalidRequest("dit \"non\"\\\n\x01"), R"(invalidRequest("dit \"non\"\\\n\u{1}"))"},
      {ClaudeAPIError(Case::notFound), "notFound"},
      {ClaudeAPIError::server(502), "server(502)"},
      {ClaudeAPIError::rateLimited(2.5), "rateLimited(2.5)"},
      {ClaudeAPIError::rateLimited(std::nullopt), "rateLimited(nil)"},
  };
  for (const auto& [error, text] : cases) {
    EXPECT_EQ(error.description(), text);
    EXPECT_EQ(std::string(error.what()), text);
  }
}

TEST(ClaudeAPIErrorTests, EqualWhenTheSameCaseCarriesEqualValues) {
  EXPECT_EQ(ClaudeAPIError::rateLimited(std::nullopt), ClaudeAPIError::rateLimited(std::nullopt));
  EXPECT_NE(ClaudeAPIError::rateLimited(30), ClaudeAPIError::rateLimited(std::nullopt));
  EXPECT_NE(ClaudeAPIError::server(500), ClaudeAPIError::server(502));
  EXPECT_NE(ClaudeAPIError::network("x"), ClaudeAPIError::invalidResponse("x"));
}

}  // namespace claudeAPIErrorTests
}  // namespace zelto

#include "ZeltoIntelligence/RemoteModel/ClaudeConfiguration.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "ZeltoIntelligence/RemoteModel/ClaudeTransport.hpp"

namespace zelto {
namespace claudeConfigurationTests {

TEST(ClaudeConfigurationTests, DescriptionNeverShowsTheKey) {
  const ClaudeConfiguration empty("", "claude-test", "https://api.example.com/v1/messages", 16000);
  EXPECT_EQ(empty.description(),
            "ClaudeConfiguration(model: claude-test, endpoint: https://api.example.com/v1/messages, apiKey: absente)");

  const ClaudeConfiguration keyed("sk-ant-secret-4242", "claude-test", "https://api.example.com/v1/messages", 16000);
  const std::string description = keyed.description();
  EXPECT_NE(description.find("apiKey: masquée)"), std::string::npos);
  for (const char* part : {"sk-ant", "secret", "4242"}) EXPECT_EQ(description.find(part), std::string::npos) << part;
}

TEST(ClaudeConfigurationTests, EqualityAndHashCoverEveryFieldAndTheTransportIdentity) {
  const auto make = [](std::string key, std::string model, std::string endpoint, std::int64_t ceiling) {
    return ClaudeConfiguration(std::move(key), std::move(model), std::move(endpoint), ceiling);
  };
  const ClaudeConfiguration base = make("k", "m", "https://a/v1/messages", 16000);
  EXPECT_EQ(base, make("k", "m", "https://a/v1/messages", 16000));
  EXPECT_EQ(hashValue(base), hashValue(make("k", "m", "https://a/v1/messages", 16000)));

  const std::vector<ClaudeConfiguration> variants{
      make("k2", "m", "https://a/v1/messages", 16000), make("k", "m2", "https://a/v1/messages", 16000),
      make("k", "m", "https://b/v1/messages", 16000), make("k", "m", "https://a/v1/messages", 8000),
      ClaudeConfiguration("k", "m", "https://a/v1/messages", 16000, ClaudeTransport::trusting("/nonexistent.pem"))};
  std::unordered_set<ClaudeConfiguration> keys{base};
  for (const ClaudeConfiguration& variant : variants) {
    EXPECT_NE(variant, base) << variant.description();
    keys.insert(variant);
  }
  EXPECT_EQ(keys.size(), 1 + variants.size());
  EXPECT_EQ(base.transport(), ClaudeTransport::shared());
}

TEST(ClaudeConfigurationTests, TrimmedKeyLosesUnicodeWhiteSpaceAndLineBreaksAtBothEndsOnly) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"  sk-test\n", "sk-test"}, {"\u00A0\u2003sk-test\u2028\r\n", "sk-test"}, {" \n\t", ""}, {"", ""},
      {"sk test", "sk test"},     {"sk\r\nX-Evil: 1", "sk\r\nX-Evil: 1"},
  };
  for (const auto& [key, trimmed] : cases) {
    EXPECT_EQ(ClaudeConfiguration(key, "m", "https://a/v1/messages", 1).trimmedAPIKey(), trimmed);
  }
}

}  // namespace claudeConfigurationTests
}  // namespace zelto

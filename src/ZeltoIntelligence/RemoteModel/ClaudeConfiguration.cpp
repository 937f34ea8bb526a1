#include "ZeltoIntelligence/RemoteModel/ClaudeConfiguration.hpp"

#include <optional>
#include <utility>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Text/Utf8.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeTransport.hpp"

namespace zelto {

ClaudeConfiguration::ClaudeConfiguration(std::string apiKey, std::string model, std::string endpoint,
                                         std::int64_t maximumTokens)
    : ClaudeConfiguration(std::move(apiKey), std::move(model), std::move(endpoint), maximumTokens,
                          ClaudeTransport::shared()) {}

ClaudeConfiguration::ClaudeConfiguration(std::string apiKey, std::string model, std::string endpoint,
                                         std::int64_t maximumTokens, std::shared_ptr<ClaudeTransport> transport)
    : apiKey(std::move(apiKey)),
      model(std::move(model)),
      endpoint(std::move(endpoint)),
      maximumTokens(maximumTokens),
      transport_(transport ? std::move(transport) : ClaudeTransport::shared()) {}

std::string ClaudeConfiguration::trimmedAPIKey() const {
  const std::string_view key = apiKey;
  std::size_t start = 0;
  while (start < key.size()) {
    std::size_t next = start;
    const std::optional<char32_t> scalar = decodeUtf8Scalar(key, next);
    if (!scalar || !isWhiteSpace(*scalar)) break;
    start = next;
  }
  // The end is where the last scalar that is not white space ends.
  std::size_t end = start;
  for (std::size_t offset = start; offset < key.size();) {
    std::size_t next = offset;
    const std::optional<char32_t> scalar = decodeUtf8Scalar(key, next);
    if (!scalar) next = offset + 1;  // an ill-formed byte is kept; it cannot be sent anyway
    if (!scalar || !isWhiteSpace(*scalar)) end = next;
    offset = next;
  }
  return std::string(key.substr(start, end - start));
}

std::string ClaudeConfiguration::description() const {
  return "ClaudeConfiguration(model: " + model + ", endpoint: " + endpoint +
         ", apiKey: " + (apiKey.empty() ? "absente" : "masquée") + ")";
}

std::size_t hashValue(const ClaudeConfiguration& configuration) {
  std::size_t seed = std::hash<std::string>{}(configuration.apiKey);
  seed = hashCombine(seed, std::hash<std::string>{}(configuration.model));
  seed = hashCombine(seed, std::hash<std::string>{}(configuration.endpoint));
  seed = hashCombine(seed, std::hash<std::int64_t>{}(configuration.maximumTokens));
  return hashCombine(seed, std::hash<const ClaudeTransport*>{}(configuration.transport().get()));
}

}  // namespace zelto

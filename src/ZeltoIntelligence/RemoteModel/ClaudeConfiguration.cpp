#include "ZeltoIntelligence/RemoteModel/ClaudeConfiguration.hpp"

#include <optional>
#include <utility>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Text/Utf8.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeTransport.hpp"
#include "ZeltoIntelligence/Requests/RequestText.hpp"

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
  // An ill-formed byte is kept: such a key is never sent.
  return std::string(trimmedScalars(apiKey, isWhiteSpace));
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

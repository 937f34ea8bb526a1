#include "ZeltoApp/Settings/EngineSettings.hpp"

#include "ZeltoApp/Core/SecretStore.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoFoundation/Text/Utf8.hpp"
#include "ZeltoIntelligence/Assistant/DesignAssistant.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeConfiguration.hpp"
#include "ZeltoIntelligence/RemoteModel/ClaudeTransport.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto {

namespace {

constexpr std::int64_t remoteMaximumTokens = 16000;

std::shared_ptr<const DesignAssisting> libraryAssistant(const EngineConfiguration& configuration) {
  return std::make_shared<DesignAssistantAdapter>(
      std::make_shared<const DesignAssistant>(configuration, TemplateRegistry::all(), std::nullopt));
}

QString text(std::string_view raw) { return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())); }

}  // namespace

EngineSettings::EngineSettings(UserDefaults& defaults, SecretStoring& secrets, AssistantFactory makeAssistant,
                               QObject* parent)
    : QObject(parent),
      defaults_(defaults),
      secrets_(secrets),
      makeAssistant_(makeAssistant ? std::move(makeAssistant) : AssistantFactory(libraryAssistant)) {
  const std::optional<QString> stored = defaults_.string(engineKey);
  if (stored == QStringLiteral("privateCloud")) {
    preferred_ = AssistantEngine::privateCloud;
  } else if (stored == QStringLiteral("claude")) {
    preferred_ = AssistantEngine::claude;
  }
  claudeModel_ = defaults_.string(modelKey).value_or(text(ClaudeConfiguration::defaultModel));
  hasClaudeKey_ = storedKey().has_value();
}

void EngineSettings::setPreferredValue(AssistantEngine engine) {
  if (engine != preferred_) {
    preferred_ = engine;
    emit preferredChanged();
  }
}

void EngineSettings::setPreferred(AssistantEngine engine) {
  setPreferredValue(engine);
  defaults_.setString(engineKey, text(rawValue(engine)));
}

void EngineSettings::setClaudeModel(const QString& model) {
  if (model != claudeModel_) {
    claudeModel_ = model;
    emit claudeModelChanged();
  }
}

void EngineSettings::setHasClaudeKey(bool hasKey) {
  if (hasKey != hasClaudeKey_) {
    hasClaudeKey_ = hasKey;
    emit hasClaudeKeyChanged();
  }
}

void EngineSettings::setLastError(std::optional<AppError> error) {
  lastError_ = std::move(error);
  emit lastErrorChanged();
}

void EngineSettings::setClaudeKey(const std::optional<std::string>& key) {
  std::optional<std::string> trimmed;
  if (key) {
    trimmed = std::string(trimmedScalars(*key, isWhiteSpace));
  }
  try {
    secrets_.write(trimmed, keyAccount);
    const bool stored = trimmed && !trimmed->empty();
    setHasClaudeKey(stored);
    // Remote assistants made with another key would keep it in memory for the whole run.
    std::erase_if(assistants_, [&](const auto& entry) {
      const auto& remote = entry.first.claudeConfiguration();
      return remote && (!stored || remote->apiKey != *trimmed);
    });
    setLastError(std::nullopt);
  } catch (const AppError& error) {
    setLastError(error);
  }
  if (!hasClaudeKey_ && preferred_ == AssistantEngine::claude) {
    setPreferred(AssistantEngine::onDevice);
  }
}

std::optional<std::string> EngineSettings::storedKey() const { return secrets_.read(keyAccount); }

std::string EngineSettings::remoteEndpoint() const {
  if (const std::optional<QString> test = defaults_.string(testEndpointKey)) {
    std::string endpoint = test->toStdString();
    if (isLoopbackURL(endpoint)) return endpoint;
  }
  return std::string(ClaudeConfiguration::defaultEndpoint);
}

std::optional<EngineConfiguration> EngineSettings::configuration(AssistantEngine engine) const {
  switch (engine) {
    case AssistantEngine::onDevice:
      return EngineConfiguration::onDevice();
    case AssistantEngine::privateCloud:
      return EngineConfiguration::privateCloud();
    case AssistantEngine::claude:
      break;
  }
  const std::optional<std::string> key = storedKey();
  if (!key) {
    return std::nullopt;
  }
  return EngineConfiguration::claude(
      ClaudeConfiguration(*key, claudeModel_.toStdString(), remoteEndpoint(), remoteMaximumTokens));
}

AssistantAvailability EngineSettings::availability(AssistantEngine engine) const {
  const std::optional<EngineConfiguration> found = configuration(engine);
  return found ? found->availability() : AssistantAvailability::missingAPIKey;
}

std::shared_ptr<const DesignAssisting> EngineSettings::assistant(AssistantEngine engine) {
  const std::optional<EngineConfiguration> found = configuration(engine);
  if (!found) {
    return nullptr;
  }
  if (const auto cached = assistants_.find(*found); cached != assistants_.end()) {
    return cached->second;
  }
  auto made = makeAssistant_(*found);
  assistants_.emplace(*found, made);
  emit assistantsChanged();
  return made;
}

}  // namespace zelto

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <QObject>
#include <QString>

#include "ZeltoApp/Core/AppError.hpp"
#include "ZeltoApp/Core/DesignAssisting.hpp"
#include "ZeltoIntelligence/Assistant/EngineConfiguration.hpp"

namespace zelto {

class SecretStoring;
class UserDefaults;

// The one engine choice of the application, shared by every window: the preferred engine and the
// remote model in the user defaults, the remote model's key in the secret store, and one assistant
// per engine configuration, made on first need and kept. Main thread only.
class EngineSettings : public QObject, public AssistantEngines {
  Q_OBJECT

 public:
  using AssistantFactory = std::function<std::shared_ptr<const DesignAssisting>(const EngineConfiguration&)>;

  static constexpr const char* engineKey = "assistantEngine";
  static constexpr const char* modelKey = "claudeModel";
  static constexpr const char* keyAccount = "claude-api-key";
  // An endpoint on this machine that replaces the maker's, for a stand-in service in tests. Any
  // other address is ignored: the key goes to the maker or stays on this machine.
  static constexpr const char* testEndpointKey = "claudeTestEndpoint";

  // Without a factory, assistants of the intelligence library over the whole catalogue.
  EngineSettings(UserDefaults& defaults, SecretStoring& secrets, AssistantFactory makeAssistant = {},
                 QObject* parent = nullptr);

  UserDefaults& defaults() const { return defaults_; }

  AssistantEngine preferred() const override { return preferred_; }
  // Changes the shown choice only; setPreferred also stores it.
  void setPreferredValue(AssistantEngine engine);
  void setPreferred(AssistantEngine engine);

  const QString& claudeModel() const { return claudeModel_; }
  // Changes the model used from now on; the settings window stores it under "claudeModel".
  void setClaudeModel(const QString& model);

  bool hasClaudeKey() const { return hasClaudeKey_; }
  // Stores the key trimmed, or removes it when none or blank. A failure is kept in lastError and
  // the previous key stays; without a key the remote engine is no longer preferred.
  void setClaudeKey(const std::optional<std::string>& key);

  const std::optional<AppError>& lastError() const { return lastError_; }
  void setLastError(std::optional<AppError> error);

  AssistantAvailability availability(AssistantEngine engine) const override;
  std::shared_ptr<const DesignAssisting> assistant(AssistantEngine engine) override;

  std::size_t cachedAssistantCount() const { return assistants_.size(); }

 signals:
  void preferredChanged();
  void claudeModelChanged();
  void hasClaudeKeyChanged();
  void lastErrorChanged();
  void assistantsChanged();

 private:
  std::optional<EngineConfiguration> configuration(AssistantEngine engine) const;
  std::optional<std::string> storedKey() const;
  std::string remoteEndpoint() const;
  void setHasClaudeKey(bool hasKey);

  UserDefaults& defaults_;
  SecretStoring& secrets_;
  AssistantFactory makeAssistant_;
  std::unordered_map<EngineConfiguration, std::shared_ptr<const DesignAssisting>> assistants_;
  AssistantEngine preferred_ = AssistantEngine::onDevice;
  QString claudeModel_;
  bool hasClaudeKey_ = false;
  std::optional<AppError> lastError_;
};

}  // namespace zelto

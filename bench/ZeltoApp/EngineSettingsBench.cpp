#include <benchmark/benchmark.h>

#include "ZeltoApp/Core/ConversationStorage.hpp"
#include "ZeltoApp/Core/SecretStore.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Settings/EngineSettings.hpp"

// Every request asks the settings for its assistant and every window shows the remote engine's
// availability, which reads the keyring on the main thread; opening a project decodes its messages.
namespace zelto::engineSettingsBench {

class IdleAssistant : public DesignAssisting {
 public:
  AssistantAvailability availability() const override { return AssistantAvailability::available; }
  AssistantReply respond(const std::string&, const DesignContext&, const ConversationState&,
                         std::stop_token) const override {
    throw AssistantError(AssistantError::Case::failed);
  }
};

EngineSettings::AssistantFactory idleFactory() {
  return [](const EngineConfiguration&) { return std::make_shared<IdleAssistant>(); };
}

void BM_CachedRemoteAssistant(benchmark::State& state) {
  MemoryUserDefaults defaults;
  InMemorySecretStore secrets;
  EngineSettings settings(defaults, secrets, idleFactory());
  settings.setClaudeKey("sk-bench");
  settings.assistant(AssistantEngine::claude);
  for (auto _ : state) {
    benchmark::DoNotOptimize(settings.assistant(AssistantEngine::claude));
  }
}

// Run on a session bus with a keyring (tests/ZeltoApp/Support/with-keyring.sh under dbus-run-session).
void BM_RemoteAvailabilityFromTheKeyring(benchmark::State& state) {
  MemoryUserDefaults defaults;
  KeychainSecretStore keychain("io.zelto.Zelto.bench");
  try {
    keychain.write("sk-bench", EngineSettings::keyAccount);
  } catch (const std::exception&) {
    state.SkipWithError("no Secret Service on this session bus");
    return;
  }
  EngineSettings settings(defaults, keychain, idleFactory());
  for (auto _ : state) {
    benchmark::DoNotOptimize(settings.availability(AssistantEngine::claude));
  }
  keychain.write(std::nullopt, EngineSettings::keyAccount);
}

void BM_DecodeTwoThousandMessages(benchmark::State& state) {
  std::vector<ChatMessage> messages;
  for (int index = 0; index < 2000; ++index) {
    messages.push_back(
        ChatMessage::make(index % 2 ? ChatMessage::Role::assistant : ChatMessage::Role::user,
                          "Un bac Gridfinity de 3 par 2 avec des séparations, message " + std::to_string(index)));
  }
  const std::vector<std::uint8_t> bytes = encodeMessages(messages);
  for (auto _ : state) {
    benchmark::DoNotOptimize(decodeMessages(bytes));
  }
}

BENCHMARK(BM_CachedRemoteAssistant)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoteAvailabilityFromTheKeyring)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeTwoThousandMessages)->Unit(benchmark::kMillisecond);

}  // namespace zelto::engineSettingsBench

#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace zelto {

// Short secrets of the user (the remote model's API key), kept outside the settings. A read never
// fails; a write may fail with AppError::persistenceFailure. An absent or empty secret deletes the
// account's secret.
class SecretStoring {
 public:
  virtual ~SecretStoring() = default;
  virtual std::optional<std::string> read(const std::string& account) const = 0;
  virtual void write(const std::optional<std::string>& secret, const std::string& account) = 0;
};

// The desktop's keychain: the Secret Service (gnome-keyring, KWallet) over the session bus. Items
// are addressed by the store's service and the account; nothing is cached, and nothing falls back
// to a file when no Secret Service answers. Every call gives up after a few seconds. A failed write
// carries the Secret Service's message, never the secret.
class KeychainSecretStore : public SecretStoring {
 public:
  explicit KeychainSecretStore(std::string service) : service_(std::move(service)) {}

  const std::string& service() const noexcept { return service_; }

  std::optional<std::string> read(const std::string& account) const override;
  void write(const std::optional<std::string>& secret, const std::string& account) override;

 private:
  std::string service_;
};

// Secrets in memory, for tests.
class InMemorySecretStore : public SecretStoring {
 public:
  std::optional<std::string> read(const std::string& account) const override;
  void write(const std::optional<std::string>& secret, const std::string& account) override;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> values_;
};

}  // namespace zelto

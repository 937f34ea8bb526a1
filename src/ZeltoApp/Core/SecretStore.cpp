#include "ZeltoApp/Core/SecretStore.hpp"

// GLib names a member "signals", which Qt defines as a keyword macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <chrono>
#include <condition_variable>
#include <thread>

#include "ZeltoApp/Core/AppError.hpp"

namespace zelto {

namespace {

SecretSchema makeSchema() {
  SecretSchema schema{};
  schema.name = "io.zelto.Zelto.Secret";
  schema.flags = SECRET_SCHEMA_NONE;
  schema.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
  schema.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
  return schema;
}

const SecretSchema* secretSchema() {
  static const SecretSchema schema = makeSchema();
  return &schema;
}

// Cancels the call it guards after a few seconds, so that a Secret Service that never answers
// cannot hang the window.
class Deadline {
 public:
  Deadline() : cancellable_(g_cancellable_new()) {
    watcher_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      if (!ended_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) {
        g_cancellable_cancel(cancellable_);
      }
    });
  }
  ~Deadline() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    watcher_.join();
    g_object_unref(cancellable_);
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

  GCancellable* cancellable() const { return cancellable_; }

 private:
  GCancellable* cancellable_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread watcher_;
};

std::string messageOf(GError* error) {
  std::string message =
      error->message && *error->message ? error->message : "Secret Service : erreur " + std::to_string(error->code);
  g_error_free(error);
  return message;
}

[[noreturn]] void fail(GError* error) { throw AppError::persistenceFailure(QString::fromStdString(messageOf(error))); }

}  // namespace

std::optional<std::string> KeychainSecretStore::read(const std::string& account) const {
  Deadline deadline;
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_sync(secretSchema(), deadline.cancellable(), &error, "service",
                                              service_.c_str(), "account", account.c_str(), nullptr);
  if (error) {
    g_error_free(error);
  }
  if (!secret) {
    return std::nullopt;
  }
  std::string text(secret);
  secret_password_free(secret);
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    return std::nullopt;
  }
  return text;
}

void KeychainSecretStore::write(const std::optional<std::string>& secret, const std::string& account) {
  Deadline deadline;
  GError* error = nullptr;
  if (!secret || secret->empty()) {
    secret_password_clear_sync(secretSchema(), deadline.cancellable(), &error, "service", service_.c_str(), "account",
                               account.c_str(), nullptr);
  } else {
    const std::string label = "Zelto – " + account;
    secret_password_store_sync(secretSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret->c_str(),
                               deadline.cancellable(), &error, "service", service_.c_str(), "account", account.c_str(),
                               nullptr);
  }
  if (error) {
    fail(error);
  }
}

std::optional<std::string> InMemorySecretStore::read(const std::string& account) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(account);
  if (found == values_.end()) {
    return std::nullopt;
  }
  return found->second;
}

void InMemorySecretStore::write(const std::optional<std::string>& secret, const std::string& account) {
  std::lock_guard lock(mutex_);
  if (!secret || secret->empty()) {
    values_.erase(account);
  } else {
    values_[account] = *secret;
  }
}

}  // namespace zelto

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <QProcess>

#include "ZeltoApp/Core/AppError.hpp"
#include "ZeltoApp/Core/SecretStore.hpp"

namespace zelto::secretStoreTests {

// The Secret Service tests run in ctest entries of their own, each on a session bus it starts:
// with an unlocked gnome-keyring ("keyring") or with no Secret Service at all ("none").
QString secretService() { return qEnvironmentVariable("ZELTO_SECRET_SERVICE"); }

const std::string service = "io.zelto.Zelto.test";

void expectContract(SecretStoring& store) {
  store.write("sk-first", "claude-api-key");
  EXPECT_EQ(store.read("claude-api-key"), "sk-first");
  store.write("sk-second", "claude-api-key");
  EXPECT_EQ(store.read("claude-api-key"), "sk-second");
  EXPECT_EQ(store.read("other"), std::nullopt);

  for (const std::optional<std::string>& cleared : {std::optional<std::string>(""), std::optional<std::string>()}) {
    store.write("sk-again", "claude-api-key");
    store.write(cleared, "claude-api-key");
    EXPECT_EQ(store.read("claude-api-key"), std::nullopt) << "a cleared key never comes back";
  }
  EXPECT_NO_THROW(store.write(std::nullopt, "never-stored"));
}

TEST(InMemorySecretStoreTests, KeepsReplacesAndClearsSecrets) {
  InMemorySecretStore store;
  expectContract(store);
}

QString secretTool(const QStringList& arguments, const QByteArray& input = {}) {
  QProcess tool;
  tool.start("secret-tool", arguments);
  tool.write(input);
  tool.closeWriteChannel();
  tool.waitForFinished(10000);
  return QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
}

TEST(KeychainSecretStoreTests, KeepsOneItemPerAccountInTheDesktopKeyring) {
  if (secretService() != "keyring") {
    GTEST_SKIP() << "runs on a keyring of its own (ctest entry SecretServiceKeyring)";
  }
  KeychainSecretStore store(service);
  expectContract(store);

  store.write("sk-one", "claude-api-key");
  store.write("sk-two", "claude-api-key");
  const QString items = secretTool({"search", "--all", "service", QString::fromStdString(service)});
  EXPECT_EQ(items.count("[/"), 1) << items.toStdString();
  EXPECT_EQ(KeychainSecretStore(service).read("claude-api-key"), "sk-two") << "nothing is cached in a store";

  secretTool({"store", "--label=binary", "service", QString::fromStdString(service), "account", "binary"},
             QByteArray("\xff\xfe\x01", 3));
  EXPECT_EQ(store.read("binary"), std::nullopt);
}

TEST(KeychainSecretStoreTests, WithoutASecretServiceReadsNothingAndWritesFailWithoutTheSecret) {
  if (secretService() != "none") {
    GTEST_SKIP() << "runs on a bus without Secret Service (ctest entry SecretServiceAbsent)";
  }
  KeychainSecretStore store(service);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(store.read("claude-api-key"), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  try {
    store.write("sk-secret-value", "claude-api-key");
    FAIL() << "a write without Secret Service succeeded";
  } catch (const AppError& error) {
    EXPECT_TRUE(error.is<AppError::PersistenceFailure>());
    EXPECT_TRUE(error.description().startsWith("L’enregistrement a échoué : ")) << error.description().toStdString();
    EXPECT_FALSE(error.description().contains("sk-secret-value"));
  }
}

}  // namespace zelto::secretStoreTests

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "ZeltoApp/Core/BuildInfo.hpp"
#include "ZeltoApp/Core/SharedFolderPublishing.hpp"

namespace zelto::sharedFolderPublishingTests {

std::string contentOf(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

ZeltoDocument conversationDocument() {
  return ZeltoDocument(
      "Bac", ZeltoDocument::TemplateDesign{"storage.gridfinityBin", {}}, PrintProfile::standard(),
      {{ZeltoDocument::Message::Role::user, "Un bac"}, {ZeltoDocument::Message::Role::assistant, "Voilà."}},
      std::vector<std::uint8_t>{1, 2, 3}, std::nullopt, "Zelto 1.0",
      std::chrono::system_clock::time_point(std::chrono::seconds(1'780'000'000)));
}

class SharedFolderPublishingTests : public ::testing::Test {
 protected:
  QTemporaryDir root;
  SharedFolder folder{root.path().toStdString()};
};

TEST_F(SharedFolderPublishingTests, TheOpenPartIsPublishedWithoutItsConversationAndWithdrawnWhenSharingStops) {
  sharedFolderPublishOpenPart(conversationDocument(), true, folder);
  const std::string text = contentOf(folder.currentPart());
  const nlohmann::json json = nlohmann::json::parse(text);
  EXPECT_EQ(json.at("messages"), nlohmann::json::array());
  EXPECT_FALSE(json.contains("assistantState"));
  EXPECT_NE(text.find('\n'), std::string::npos) << "pretty-printed";
  EXPECT_EQ(ZeltoDocument::read(std::vector<std::uint8_t>(text.begin(), text.end())).title, "Bac");

  sharedFolderPublishOpenPart(conversationDocument(), false, folder);
  EXPECT_FALSE(std::filesystem::exists(folder.currentPart()));
  sharedFolderPublishOpenPart(std::nullopt, true, folder);  // already gone: nothing to remove
  EXPECT_FALSE(std::filesystem::exists(folder.currentPart()));
}

TEST_F(SharedFolderPublishingTests, TheProfileIsCompactJsonOfItsSettings) {
  sharedFolderPublishProfile(PrintProfile::standard(), folder);
  const std::string text = contentOf(folder.printProfile());
  EXPECT_EQ(text.find('\n'), std::string::npos);
  const nlohmann::json json = nlohmann::json::parse(text);
  EXPECT_EQ(json.size(), 10U);
  EXPECT_EQ(json.get<PrintProfile>(), PrintProfile::standard());
}

// A place that cannot take the file (here a folder in its way, which even root cannot replace by a
// rename) leaves what was there and reports nothing.
TEST_F(SharedFolderPublishingTests, APlaceThatCannotBeWrittenIsLeftAsItWasSilently) {
  for (const auto& blocked : {folder.printProfile(), folder.currentPart()}) {
    std::filesystem::create_directories(blocked / "kept");
  }
  EXPECT_NO_THROW(sharedFolderPublishProfile(PrintProfile::standard(), folder));
  EXPECT_NO_THROW(sharedFolderPublishOpenPart(conversationDocument(), true, folder));
  for (const auto& blocked : {folder.printProfile(), folder.currentPart()}) {
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "kept"));
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.shared()), {}), 2) << "no temporary file stays";
}

TEST_F(SharedFolderPublishingTests, WithoutASharedFolderNothingIsTouched) {
  sharedFolderPublishProfile(PrintProfile::standard(), std::nullopt);
  sharedFolderPublishOpenPart(conversationDocument(), true, std::nullopt);
  EXPECT_TRUE(std::filesystem::is_empty(root.path().toStdString()));

  const QByteArray home = qgetenv("HOME");
  qunsetenv("HOME");
  EXPECT_EQ(sharedFolderInboxURL(), std::nullopt);
  qputenv("HOME", home);
  EXPECT_EQ(sharedFolderInboxURL(), std::filesystem::path(home.toStdString()) / ".local/share/io.zelto.Zelto/Inbox");
}

// The test program has no server beside it, as an application started from anywhere else.
TEST(SharedFolderServerPath, WithoutAServerBesideTheProgramTheInstalledOneIsNamed) {
  ASSERT_FALSE(QFileInfo::exists(QCoreApplication::applicationDirPath() + "/zelto-mcp"));
  EXPECT_EQ(sharedFolderServerExecutablePath(), std::string(BuildInfo::installedBinaryFolder) + "/zelto-mcp");
}

}  // namespace zelto::sharedFolderPublishingTests

namespace zelto::sharedFolderPublishingTests {

// The tool server may read the open part at any moment: a reader never finds half a document.
TEST_F(SharedFolderPublishingTests, AReaderNeverSeesAPartialDocument) {
  ZeltoDocument small = conversationDocument();
  ZeltoDocument large = conversationDocument();
  large.title = std::string(200'000, 'x');
  sharedFolderPublishOpenPart(small, true, folder);

  std::atomic<bool> done = false;
  std::atomic<int> reads = 0;
  std::atomic<int> partial = 0;
  std::thread reader([&] {
    while (!done) {
      const std::string text = contentOf(folder.currentPart());
      try {
        ZeltoDocument::read(std::vector<std::uint8_t>(text.begin(), text.end()));
      } catch (const DocumentReadError&) {
        ++partial;
      }
      ++reads;
    }
  });
  for (int round = 0; round < 60; ++round) {
    sharedFolderPublishOpenPart(round % 2 ? small : large, true, folder);
  }
  done = true;
  reader.join();
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(partial.load(), 0);
}

}  // namespace zelto::sharedFolderPublishingTests

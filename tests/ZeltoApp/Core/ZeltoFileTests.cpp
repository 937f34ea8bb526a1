#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>

#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "ZeltoApp/Core/ZeltoFile.hpp"

namespace zelto::zeltoFileTests {

using DocumentCase = DocumentReadError::Case;

const auto created = std::chrono::system_clock::time_point(std::chrono::seconds(1'780'000'000));

ZeltoDocument document() {
  return ZeltoDocument("Bac", ZeltoDocument::TemplateDesign{"storage.gridfinityBin", {}}, PrintProfile::standard(),
                       {{ZeltoDocument::Message::Role::user, "Un bac"}}, std::nullopt, std::nullopt, "Zelto 1.0",
                       created);
}

PrintProfileDocument profile(std::string name = "Atelier") {
  return PrintProfileDocument(std::move(name), PrintProfile::standard(), std::nullopt, "Zelto 1.0");
}

class ZeltoFileTests : public ::testing::Test {
 protected:
  std::filesystem::path file(const std::string& name, const std::string& content) const {
    const std::filesystem::path path = std::filesystem::path(folder.path().toStdString()) / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::filesystem::path path(const std::string& name) const {
    return std::filesystem::path(folder.path().toStdString()) / name;
  }

  QTemporaryDir folder;
};

template <class Wrapper>
std::optional<DocumentCase> readCase(const std::filesystem::path& path) {
  try {
    Wrapper::read(path);
  } catch (const DocumentReadError& error) {
    return error.errorCase();
  }
  return std::nullopt;
}

TEST_F(ZeltoFileTests, WhatIsNotARegularFileIsACorruptFile) {
  std::filesystem::create_directory(path("folder.zelto"));
  std::filesystem::create_directory_symlink(path("folder.zelto"), path("link.zelto"));
  ASSERT_EQ(mkfifo(path("pipe.zelto").c_str(), 0600), 0);
  for (const char* name : {"folder.zelto", "link.zelto", "pipe.zelto", "missing.zelto"}) {
    EXPECT_THROW(ZeltoFile::read(path(name)), FileDocumentError) << name;
    EXPECT_THROW(ZeltoProfileFile::read(path(name)), FileDocumentError) << name;
  }
}

TEST_F(ZeltoFileTests, ReaderErrorsPassUnchanged) {
  const auto empty = file("empty", "");
  EXPECT_EQ(readCase<ZeltoFile>(empty), DocumentCase::foreign);
  EXPECT_EQ(readCase<ZeltoProfileFile>(empty), DocumentCase::foreign);

  const auto bytes = [](const std::vector<std::uint8_t>& data) { return std::string(data.begin(), data.end()); };
  EXPECT_EQ(readCase<ZeltoFile>(file("p.zeltoprofile", bytes(profile().data()))), DocumentCase::foreign);
  EXPECT_EQ(readCase<ZeltoProfileFile>(file("d.zelto", bytes(document().data()))), DocumentCase::foreign);

  nlohmann::json newer = nlohmann::json::parse(bytes(document().data()));
  newer["version"] = 2;
  try {
    ZeltoFile::read(file("newer.zelto", newer.dump()));
    FAIL() << "a newer document was read";
  } catch (const DocumentReadError& error) {
    EXPECT_EQ(error.errorCase(), DocumentCase::newerVersion);
    EXPECT_EQ(error.version(), 2);
  }
}

TEST_F(ZeltoFileTests, WrittenDocumentsReadBackEqual) {
  ZeltoFile{document()}.write(path("a.zelto"));
  EXPECT_EQ(ZeltoFile::read(path("a.zelto")).document, document());
  ZeltoProfileFile{profile()}.write(path("a.zeltoprofile"));
  EXPECT_EQ(ZeltoProfileFile::read(path("a.zeltoprofile")).document, profile());
  EXPECT_EQ(ZeltoFile::readableContentTypes(), ZeltoFile::writableContentTypes());
  EXPECT_EQ(ZeltoProfileFile::readableContentTypes(), ZeltoProfileFile::writableContentTypes());
}

// The bytes this process has read through read(2) and its kin so far, from the kernel's count;
// nothing where the kernel does not tell.
std::optional<long long> bytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return std::nullopt;
}

// A huge (sparse) file with a document's name is refused as foreign from its size, before any of
// its bytes is read.
TEST_F(ZeltoFileTests, AFileLargerThanAnyDocumentIsForeign) {
  const auto huge = path("huge.zelto");
  {
    std::ofstream stream(huge, std::ios::binary);
    stream << "{\"format\":\"io.zelto.zelto\",\"version\":1,\"title\":\"";
    stream.seekp(30 * 1024 * 1024);
    stream << "\"}";
  }
  const std::optional<long long> before = bytesReadSoFar();
  EXPECT_EQ(readCase<ZeltoFile>(huge), DocumentCase::foreign);
  EXPECT_EQ(readCase<ZeltoProfileFile>(huge), DocumentCase::foreign);
  const std::optional<long long> after = bytesReadSoFar();
  if (!before || !after) GTEST_SKIP() << "/proc/self/io does not count this process's reads here";
  EXPECT_LT(*after - *before, 64 * 1024) << "the file was read although its size already refused it";
}

TEST(ZeltoProfileFileNames, ProfileNamesBecomeSafeFileNames) {
  std::string accents;
  for (int index = 0; index < 300; ++index) {
    accents += "é";
  }
  std::string cutAccents;
  for (int index = 0; index < 100; ++index) {
    cutAccents += "é";
  }
  const std::vector<std::pair<std::string, std::string>> table{
      {"Atelier", "Atelier.zeltoprofile"},
      {"a/b", "a-b.zeltoprofile"},
      {std::string("a\0b", 3), "a-b.zeltoprofile"},
      {"a\tb\x7f", "a-b-.zeltoprofile"},
      {"../../.bashrc", "bashrc.zeltoprofile"},
      {accents, cutAccents + ".zeltoprofile"},
      {"..", "profil.zeltoprofile"},
      {"", "profil.zeltoprofile"},
      {"a:b", "a:b.zeltoprofile"},
  };
  for (const auto& [name, expected] : table) {
    const std::string suggested = ZeltoProfileFile{profile(name)}.suggestedFileName();
    EXPECT_EQ(suggested, expected);
    EXPECT_LE(suggested.size(), 255U);
  }
}

}  // namespace zelto::zeltoFileTests

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ZeltoFoundation/Files/AtomicWrite.hpp"
#include "ZeltoFoundation/Files/FileNames.hpp"
#include "ZeltoFoundation/Support/PartTitleStems.hpp"
#include "ZeltoFoundation/Support/TemporaryFolder.hpp"
#include "ZeltoFoundation/Text/Utf8.hpp"

namespace zelto::fileNamesTests {

namespace fs = std::filesystem;
using testing::PartTitleStem;
using testing::partTitleStems;

std::string repeated(const std::string& piece, std::size_t count) {
  std::string text;
  for (std::size_t index = 0; index < count; ++index) text += piece;
  return text;
}

// Scalars that must never reach a name: controls, separators, bidirectional marks and overrides.
bool holdsAHiddenScalar(const std::string& name) {
  for (std::size_t offset = 0; offset < name.size();) {
    const std::optional<char32_t> scalar = decodeUtf8Scalar(name, offset);
    if (!scalar) return true;
    const char32_t c = *scalar;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == U'/' || c == U'\u2028' || c == U'\u2029' || c == U'\u061C' ||
        c == U'\u200E' || c == U'\u200F' || (c >= U'\u202A' && c <= U'\u202E') || (c >= U'\u2066' && c <= U'\u2069')) {
      return true;
    }
  }
  return false;
}

TEST(FileNamesTests, TitlesBecomeStemsThatCannotMislead) {
  const struct {
    std::string title;
    std::string stem;
  } rows[] = {
      {"Bac 3/2", "Bac 3-2"},
      {".caché", "caché"},
      {"..", ""},
      {"../../.bashrc", "bashrc"},
      {"-rf /", "rf -"},
      {" - . Support ", "Support"},
      {"Bac\u202Elts.exe", "Bac-lts.exe"},
      {"a\u2066b\u200Fc", "a-b-c"},
      {std::string("a\0b", 3), "a-b"},
      {"ligne\nsuivante\t", "ligne-suivante-"},
      {"\x1b[31mrouge", "[31mrouge"},
      {"bad \xff byte", "bad \uFFFD byte"},
      {repeated("a", 300), repeated("a", 200)},
      {"x" + repeated("é", 150), "x" + repeated("é", 99)},  // never half a character
      // Invisible format characters go first, wherever they stand: they hide nothing then.
      {"\uFEFF-bom", "bom"},
      {"\u200B\u200C.\u2064cache", "cache"},
      {"Ba\u00ADc\u2060 \U000E0041\u200D", "Bac"},
      {"\U0001D173\uFFF9\u206A\u180E", ""},
      {"\u200E-droite", "droite"},
      {"a\u200Bb\u200Fc", "ab-c"},  // the bidirectional marks still show where they stood
  };
  for (const auto& row : rows) {
    EXPECT_EQ(fileNameStem(row.title), row.stem) << row.title;
  }
  EXPECT_EQ(fileNameStem("a:b", 200, [](char32_t c) { return c == U':'; }), "a-b");
  EXPECT_EQ(cutOnCharacterBoundary("aé", 2), "a");
}

// Every hostile title gives a name that can be written, read back, stays in its folder and is
// seen by a shell or a file manager as what it is.
TEST(FileNamesTests, NamesFromHostileTitlesWriteAndStayInTheirFolder) {
  testing::TemporaryFolder folder;
  const std::vector<std::string> titles = {
      ".caché",
      "..",
      "...",
      "-rf --no-preserve-root",
      "  espace devant",
      "\t\n",
      "Bac\u202Etxt.exe",
      "\u2067droite",
      std::string("nul\0dedans", 10),
      "a/../../b",
      "\x7f\x1b\x07",
      repeated("z", 255),
      repeated("é", 150),
      repeated("日本", 50),
      "x" + repeated("€", 100),
  };
  int index = 0;
  for (const std::string& title : titles) {
    SCOPED_TRACE(index);
    const std::string name = partFileStem(title) + ".3mf";
    EXPECT_LE(name.size(), longestFileNameBytes);
    EXPECT_NE(name.front(), '.');
    EXPECT_NE(name.front(), '-');
    EXPECT_NE(name.front(), ' ');
    EXPECT_FALSE(holdsAHiddenScalar(name));
    const fs::path path = folder.path() / name;
    EXPECT_EQ(path.parent_path(), folder.path());
    const std::vector<std::uint8_t> content = testing::bytes("part " + std::to_string(index));
    ASSERT_NO_THROW(atomicWrite(path, content));
    EXPECT_EQ(testing::contents(path), "part " + std::to_string(index));
    ++index;
  }
  EXPECT_EQ(testing::names(folder.path()).size(), titles.size() - 3) << "four titles leave no stem and share one name";
}

// A title that leaves nothing names its part "Zelto"; any other keeps its own stem.
TEST(FileNamesTests, PartsWhoseTitlesLeaveNothingAreNamedZelto) {
  for (const PartTitleStem& row : partTitleStems()) {
    EXPECT_EQ(partFileStem(row.title), row.stem) << row.title;
  }
  EXPECT_EQ(partFileStem("a:b", 200, [](char32_t c) { return c == U':'; }), "a-b");
  EXPECT_EQ(partFileStem(":", 200, [](char32_t c) { return c == U':'; }), "Zelto");
  EXPECT_EQ(partFileStem(repeated("é", 150), 3), "é");
}

// The temporary file of an atomic write is named after the target: a target whose name already
// takes the whole 255 bytes is still written.
TEST(FileNamesTests, TheLongestNamesAreWrittenAtomically) {
  testing::TemporaryFolder folder;
  for (const std::string& name : {repeated("a", 255), repeated("é", 127) + "b", repeated("a", 234)}) {
    SCOPED_TRACE(name.size());
    const fs::path path = folder.path() / name;
    ASSERT_NO_THROW(atomicWrite(path, testing::bytes("whole")));
    EXPECT_EQ(testing::contents(path), "whole");
    const fs::path temporary = writeTemporaryFile(path, testing::bytes("again"));
    EXPECT_EQ(temporary.parent_path(), folder.path());
    EXPECT_TRUE(renameWithoutReplacing(temporary, folder.path() / "placed"));
    fs::remove(folder.path() / "placed");
  }
  EXPECT_EQ(testing::names(folder.path()).size(), 3u) << "no temporary file stays";
}

}  // namespace zelto::fileNamesTests

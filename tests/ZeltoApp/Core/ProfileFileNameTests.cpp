#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ZeltoApp/Core/ProfileFileName.hpp"

namespace zelto::profileFileNameTests {

std::string repeated(const std::string& piece, int count) {
  std::string text;
  for (int index = 0; index < count; ++index) {
    text += piece;
  }
  return text;
}

TEST(ProfileFileName, SuggestsTheNameAsOneHarmlessFileName) {
  const std::vector<std::pair<std::string, std::string>> table{
      {"Atelier", "Atelier.zeltoprofile"},
      {"Prusa MK4 – PETG", "Prusa MK4 – PETG.zeltoprofile"},
      {"../../.bashrc", "bashrc.zeltoprofile"},
      {"", "profil.zeltoprofile"},
      {"..", "profil.zeltoprofile"},
      {"-rf", "rf.zeltoprofile"},
      {"--.-", "profil.zeltoprofile"},
      {"a/b", "a-b.zeltoprofile"},
      {std::string("a\0b", 3), "a-b.zeltoprofile"},
      {"a\tb\x7f\n", "a-b--.zeltoprofile"},
      {"v1.2.", "v1.2..zeltoprofile"},
      {repeated("a", 250), repeated("a", 200) + ".zeltoprofile"},
      // 2-byte characters: the cut never splits one.
      {repeated("é", 150), repeated("é", 100) + ".zeltoprofile"},
      {"x" + repeated("é", 150), "x" + repeated("é", 99) + ".zeltoprofile"},
  };
  for (const auto& [name, expected] : table) {
    const std::string suggested = profileFileName(name);
    EXPECT_EQ(suggested, expected) << name;
    EXPECT_EQ(suggested.find('/'), std::string::npos);
    EXPECT_NE(suggested.front(), '.');
  }
}

}  // namespace zelto::profileFileNameTests

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZeltoFoundation/Text/Base64.hpp"

namespace zelto {
namespace base64Tests {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64Tests, KnownTextsInBothDirections) {
  // The test vectors of RFC 4648, section 10.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(base64Encoded(bytesOf(plain)), encoded) << plain;
    EXPECT_EQ(base64Decoded(encoded), bytesOf(plain)) << encoded;
  }
}

TEST(Base64Tests, EveryByteValueRoundTrips) {
  std::vector<std::uint8_t> bytes;
  for (int value = 255; value >= 0; --value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
  }
  const std::string text = base64Encoded(bytes);
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  EXPECT_EQ(base64Decoded(text), bytes);
}

TEST(Base64Tests, TextThatIsNotPaddedStandardBase64IsRefused) {
  for (const char* text :
       {"Zg", "Zg=", "Zm9vY", "Zg==Zg==", "Z===", "====", "Zm9v\n", " Zm9v", "Zm-v", "Zm_v", "Zh==", "Zm9=", "Zm=v"}) {
    EXPECT_EQ(base64Decoded(text), std::nullopt) << text;
  }
}

}  // namespace base64Tests
}  // namespace zelto

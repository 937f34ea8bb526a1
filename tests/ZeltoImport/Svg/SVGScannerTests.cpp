#include "ZeltoImport/Svg/SVGScanner.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZeltoImport/Support/ErrorMatchers.hpp"

namespace zelto {
namespace sVGScannerTests {

// Reads numbers while one may start; the rest of the text is what stays unread.
std::vector<double> numbersOf(std::string_view text, std::string* rest = nullptr) {
  SVGScanner scanner(text);
  std::vector<double> numbers;
  while (scanner.atNumber()) numbers.push_back(scanner.readNumber());
  if (rest) *rest = std::string(text.substr(scanner.position()));
  return numbers;
}

TEST(SVGScannerTests, NumbersSplitWhereTheSyntaxSays) {
  struct Case {
    const char* text;
    std::vector<double> numbers;
    const char* rest;
  };
  const Case cases[] = {
      {"1.5.5", {1.5, 0.5}, ""},  {"-1-2", {-1.0, -2.0}, ""}, {"10e2", {1000.0}, ""},  {"1e5", {100000.0}, ""},
      {"1e", {1.0}, "e"},         {"2E+1x", {20.0}, "x"},     {"3e-x", {3.0}, "e-x"},  {"+.5, 7.", {0.5, 7.0}, ""},
      {" \t\n\f\r,4", {4.0}, ""}, {"\v4", {}, "\v4"},         {"0.1e-2", {0.001}, ""},
  };
  for (const Case& c : cases) {
    std::string rest;
    EXPECT_EQ(numbersOf(c.text, &rest), c.numbers) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
}

TEST(SVGScannerTests, UnreadableNumbersAreMalformedWithoutALine) {
  // Magnitudes beyond a double either way, underflow included, do not convert.
  for (const char* text : {"-", ".", "e5", "+-1", "1e999", "-1e400", "1e-400", "", "x"}) {
    SVGScanner scanner(text);
    EXPECT_EQ(importErrorOf([&] { scanner.readNumber(); }), ProfileImportError::malformed(std::nullopt)) << text;
  }
}

TEST(SVGScannerTests, FlagsAreSingleBytes) {
  SVGScanner scanner("11, 0x");
  EXPECT_TRUE(scanner.readFlag());
  EXPECT_TRUE(scanner.readFlag());
  EXPECT_FALSE(scanner.readFlag());
  EXPECT_EQ(importErrorOf([&] { scanner.readFlag(); }), ProfileImportError::malformed(std::nullopt));
  SVGScanner two("2");
  EXPECT_EQ(importErrorOf([&] { two.readFlag(); }), ProfileImportError::malformed(std::nullopt));
}

TEST(SVGScannerTests, CommandsAreTheTwentyPathLetters) {
  SVGScanner scanner(" M,z x");
  EXPECT_EQ(scanner.readCommand(), 'M');
  EXPECT_EQ(scanner.readCommand(), 'z');
  EXPECT_EQ(scanner.readCommand(), std::nullopt);
  EXPECT_EQ(scanner.peek(), 'x');
  SVGScanner all("MmZzLlHhVvCcSsQqTtAa");
  int count = 0;
  while (all.readCommand()) ++count;
  EXPECT_EQ(count, 20);
  EXPECT_TRUE(all.atEnd());
  EXPECT_EQ(SVGScanner("").readCommand(), std::nullopt);
}

}  // namespace sVGScannerTests
}  // namespace zelto

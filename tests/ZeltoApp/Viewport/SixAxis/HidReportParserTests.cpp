#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ZeltoApp/Support/SixAxisDescriptor.hpp"
#include "ZeltoApp/Viewport/SixAxis/HidReportParser.hpp"

namespace zelto::hidReportParserTests {

using testing::sixAxisDescriptor;
using testing::sixAxisReport;
using Events = std::vector<HidInputEvent>;

TEST(HidReportParserTests, AxisReportsDecodeToSignedValuesPerUsage) {
  const auto parser = HidReportParser::parse(sixAxisDescriptor());
  ASSERT_TRUE(parser);
  EXPECT_TRUE(parser->usesReportIds());
  EXPECT_EQ(parser->decode(sixAxisReport(1, 100, -350, 0)),
            (Events{{1, 0x30, 100, 350}, {1, 0x31, -350, 350}, {1, 0x32, 0, 350}}));
  EXPECT_EQ(parser->decode(sixAxisReport(2, -1, 350, 22)),
            (Events{{1, 0x33, -1, 350}, {1, 0x34, 350, 350}, {1, 0x35, 22, 350}}));
}

TEST(HidReportParserTests, AButtonBitmapGivesOneValuePerButton) {
  const auto parser = HidReportParser::parse(sixAxisDescriptor());
  ASSERT_TRUE(parser);
  const Events events = parser->decode(std::vector<std::uint8_t>{3, 0x05, 0x80});
  ASSERT_EQ(events.size(), 16U);
  for (int button = 1; button <= 16; ++button) {
    const bool pressed = button == 1 || button == 3 || button == 16;
    EXPECT_EQ(events[button - 1], (HidInputEvent{9, button, pressed ? 1 : 0, 1})) << button;
  }
}

TEST(HidReportParserTests, TruncatedOrUnknownReportsYieldNothing) {
  const auto parser = HidReportParser::parse(sixAxisDescriptor());
  ASSERT_TRUE(parser);
  std::vector<std::uint8_t> truncated = sixAxisReport(1, 1, 2, 3);
  truncated.pop_back();
  EXPECT_TRUE(parser->decode(truncated).empty());
  EXPECT_TRUE(parser->decode(sixAxisReport(4, 1, 2, 3)).empty());
  EXPECT_TRUE(parser->decode(std::vector<std::uint8_t>{}).empty());
  EXPECT_TRUE(parser->decode(std::vector<std::uint8_t>{3, 0x01}).empty());
}

TEST(HidReportParserTests, ReportsWithoutIdsAndUnsignedRangesDecodeFromTheFirstByte) {
  const std::vector<std::uint8_t> descriptor = {
      0x05, 0x01, 0x09, 0x08, 0xA1, 0x01,  // generic desktop, multi-axis controller
      0x15, 0x00, 0x26, 0xFF, 0x00,        // logical 0 … 255
      0x75, 0x08, 0x95, 0x01, 0x81, 0x03,  // one constant byte of padding
      0x09, 0x30, 0x09, 0x31,              // X, Y
      0x95, 0x02, 0x81, 0x02,              // two bytes
      0xC0,
  };
  const auto parser = HidReportParser::parse(descriptor);
  ASSERT_TRUE(parser);
  EXPECT_FALSE(parser->usesReportIds());
  EXPECT_EQ(parser->decode(std::vector<std::uint8_t>{0xAA, 0xFF, 0x10}),
            (Events{{1, 0x30, 255, 255}, {1, 0x31, 16, 255}}));
}

TEST(HidReportParserTests, MalformedOrOversizedDescriptorsAreRefused) {
  std::vector<std::uint8_t> truncated = sixAxisDescriptor();
  truncated.resize(15);  // inside the logical maximum's data
  EXPECT_FALSE(HidReportParser::parse(truncated));
  EXPECT_FALSE(HidReportParser::parse(std::vector<std::uint8_t>{0xB4}));        // pop without a push
  EXPECT_FALSE(HidReportParser::parse(std::vector<std::uint8_t>{0x85, 0x00}));  // report id 0
  EXPECT_FALSE(HidReportParser::parse(std::vector<std::uint8_t>(HidReportParser::maximumDescriptorSize + 1, 0xA4)));
  // Sixty-five thousand 32-bit fields in one report.
  EXPECT_FALSE(HidReportParser::parse(
      std::vector<std::uint8_t>{0x05, 0x01, 0x09, 0x30, 0x75, 0x20, 0x96, 0xFF, 0xFF, 0x81, 0x02}));
  EXPECT_FALSE(HidReportParser::parse(std::vector<std::uint8_t>{0xFE, 0x05, 0x00, 0x01}));  // long item cut short
}

}  // namespace zelto::hidReportParserTests

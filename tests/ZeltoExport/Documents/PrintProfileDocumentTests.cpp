#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ZeltoExport/Documents/PrintProfileDocument.hpp"
#include "ZeltoExport/Documents/ZeltoDocument.hpp"
#include "ZeltoExport/Support/DocumentTesting.hpp"
#include "ZeltoFoundation/Json/EncodingError.hpp"

namespace zelto {
namespace printProfileDocumentTests {

using namespace std::chrono;
using ::testing::HasSubstr;
using ::testing::Not;
using Error = PrintProfileDocument::ReadError;

using testing::bytesOf;
using testing::textOf;

PrintProfileDocument calibrated() {
  PrintProfile settings = PrintProfile::standard();
  settings.holeCompensation = 0.15;
  settings.fitClearance = 0.25;
  return PrintProfileDocument("Prusa MK4 / PETG", settings, sys_days(2026y / January / 9) + 8h, "Zelto 1.0");
}

Error readError(const std::string& text) { return testing::readError<PrintProfileDocument>(text); }

std::string header(const std::string& rest) {
  return R"({"format": "io.zelto.zelto.profile", "version": 1, "generator": "g")" + rest + "}";
}

TEST(PrintProfileDocumentTests, RoundTripsAndWritesItsKeysInOrder) {
  PrintProfileDocument plain = calibrated();
  plain.calibratedAt.reset();
  for (const PrintProfileDocument& document : {calibrated(), plain}) {
    EXPECT_EQ(PrintProfileDocument::read(document.data()), document);
  }
  std::vector<std::string> keys;
  const nlohmann::json written = nlohmann::json::parse(textOf(calibrated().data()));
  for (const auto& [key, value] : written.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"calibratedAt", "format", "generator", "name", "settings", "version"}));
  EXPECT_THAT(textOf(calibrated().data()), HasSubstr("\"calibratedAt\": \"2026-01-09T08:00:00Z\""));
  EXPECT_THAT(textOf(plain.data()), Not(HasSubstr("calibratedAt")));
}

TEST(PrintProfileDocumentTests, EachReaderRefusesTheOthersFile) {
  const ZeltoDocument native("Bac", ZeltoDocument::TemplateDesign{"shapes.block", {}}, PrintProfile::standard(), {},
                             std::nullopt, std::nullopt, "Zelto 1.0", sys_days(2026y / January / 1));
  EXPECT_EQ(readError(textOf(native.data())), Error::foreign());
  try {
    (void)ZeltoDocument::read(calibrated().data());
    ADD_FAILURE() << "the native reader took a profile";
  } catch (const ZeltoDocument::ReadError& error) {
    EXPECT_EQ(error, ZeltoDocument::ReadError::foreign());
  }
}

TEST(PrintProfileDocumentTests, HeaderAndBodyFaults) {
  EXPECT_EQ(readError("{}"), Error::foreign());
  EXPECT_EQ(readError(R"({"format": "io.zelto.zelto.profile"})"), Error::foreign());
  EXPECT_EQ(readError(R"({"format": "io.zelto.zelto.profile", "version": 2, "settings": []})"), Error::newerVersion(2));
  const PrintProfileDocument zero = PrintProfileDocument::read(
      bytesOf(R"({"format": "io.zelto.zelto.profile", "version": 0, "generator": "g", "name": "n", "settings": {}})"));
  EXPECT_EQ(zero.version, 0);
  EXPECT_EQ(zero.settings, PrintProfile::standard());
  EXPECT_FALSE(zero.calibratedAt.has_value());

  const struct {
    std::string text;
    const char* description;
  } cases[] = {
      {header(R"(, "settings": {})"), "name"},
      {header(R"(, "name": "n")"), "settings"},
      {header(R"(, "name": "n", "settings": {"material": "nylon"})"), "nylon"},
      {header(R"(, "name": "n", "settings": {}, "calibratedAt": "2026-01-09")"), "ISO8601"},
      {header(R"(, "name": "n", "settings": {}, "calibratedAt": "9999-12-31T23:59:59Z")"), "ISO8601"},
  };
  for (const auto& c : cases) {
    const Error error = readError(c.text);
    EXPECT_EQ(error.errorCase(), Error::Case::malformed) << c.text;
    EXPECT_THAT(error.description(), HasSubstr(c.description));
  }
}

TEST(PrintProfileDocumentTests, NonFiniteSettingsAreNotWritten) {
  PrintProfileDocument document = calibrated();
  document.settings.nozzleDiameter = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW((void)document.data(), EncodingError);
}

}  // namespace printProfileDocumentTests
}  // namespace zelto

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
namespace zeltoDocumentTests {

using namespace std::chrono;
using ::testing::HasSubstr;
using ::testing::Not;
using Error = ZeltoDocument::ReadError;

const system_clock::time_point created = sys_days(2026y / February / 3) + 14h + 5min + 9s;

using testing::bytesOf;
using testing::textOf;

ZeltoDocument templateDocument() {
  PrintProfile profile = PrintProfile::standard();
  profile.material = Material::petg;
  return ZeltoDocument(
      "Bac 2×3 / étiquette",
      ZeltoDocument::TemplateDesign{"storage.gridfinityBin",
                                    {{"width", ParameterLiteral::number(2)},
                                     {"label", ParameterLiteral::flag(true)},
                                     {"name", ParameterLiteral::text("vis M3")}}},
      profile, {{ZeltoDocument::Message::Role::user, "Un bac"}, {ZeltoDocument::Message::Role::assistant, "Voilà."}},
      std::vector<std::uint8_t>{0, 1, 2, 250}, LuminanceGrid(2, 1, {0, 255}), "Zelto 1.0", created);
}

ZeltoDocument recipeDocument() {
  Recipe recipe{"Plaque", {RecipeStep{.operation = RecipeOperation::box, .width = 40, .depth = 20, .height = 3}}};
  return ZeltoDocument("Plaque", recipe, PrintProfile::standard(), {}, std::nullopt, std::nullopt, "zelto-mcp",
                       created);
}

Error readError(const std::string& text) { return testing::readError<ZeltoDocument>(text); }

// The written template document with one member changed (or removed when `value` is discarded).
std::string changed(const std::string& pointer, const nlohmann::json& value) {
  nlohmann::json json = nlohmann::json::parse(textOf(templateDocument().data()));
  if (value.is_discarded()) {
    json.at(nlohmann::json::json_pointer(pointer).parent_pointer()).erase(nlohmann::json::json_pointer(pointer).back());
  } else {
    json[nlohmann::json::json_pointer(pointer)] = value;
  }
  return json.dump();
}

const nlohmann::json removed = nlohmann::json(nlohmann::json::value_t::discarded);

TEST(ZeltoDocumentTests, RoundTripsAndWritesItsKeysInOrder) {
  for (const ZeltoDocument& document : {templateDocument(), recipeDocument()}) {
    EXPECT_EQ(ZeltoDocument::read(document.data()), document);
  }
  const std::string text = textOf(templateDocument().data());
  std::vector<std::string> keys;
  const nlohmann::json written = nlohmann::json::parse(text);
  for (const auto& [key, value] : written.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"assistantState", "created", "design", "format", "generator", "image",
                                            "messages", "printProfile", "title", "version"}));
  EXPECT_THAT(text, HasSubstr("\n  \"created\": \"2026-02-03T14:05:09Z\",\n"));
  EXPECT_THAT(text, HasSubstr("\"assistantState\": \"AAEC+g==\""));
  EXPECT_THAT(text, HasSubstr("\"format\": \"io.zelto.zelto\""));
  EXPECT_THAT(text, HasSubstr("\"title\": \"Bac 2×3 / étiquette\""));  // "/" and UTF-8 as they are

  const std::string plain = textOf(recipeDocument().data());
  EXPECT_THAT(plain, Not(HasSubstr("assistantState")));
  EXPECT_THAT(plain, Not(HasSubstr("\"image\"")));
  EXPECT_THAT(plain, HasSubstr("\"messages\": [],"));
  EXPECT_THAT(plain, HasSubstr("\"recipe\": {\n      \"_0\": {"));
}

TEST(ZeltoDocumentTests, DatesKeepWholeSecondsAndReadOffsets) {
  ZeltoDocument document = recipeDocument();
  document.created = created + 999ms;
  EXPECT_EQ(ZeltoDocument::read(document.data()).created, created);
  const std::string shifted = changed("/created", "2026-02-03T16:05:09+02:00");
  EXPECT_EQ(ZeltoDocument::read(bytesOf(shifted)).created, created);
  document.created = sys_days(1969y / December / 31) + 23h + 59min + 59s + 500ms;
  EXPECT_THAT(textOf(document.data()), HasSubstr("\"1969-12-31T23:59:59Z\""));
}

TEST(ZeltoDocumentTests, ForeignDataIsToldApart) {
  const std::string profile = textOf(PrintProfileDocument("PLA", PrintProfile::standard(), std::nullopt, "x").data());
  for (const std::string& text :
       {std::string("not json"), std::string("[1, 2]"), std::string("{\"format\": \"io.zelto.zelto\""), profile,
        changed("/format", "io.zelto.Zelto"), changed("/format", removed), changed("/format", nullptr),
        changed("/format", 3), changed("/version", removed), changed("/version", "1"), changed("/version", 1.5),
        std::string(2'000'000, '[')}) {
    EXPECT_EQ(readError(text), Error::foreign()) << text.substr(0, 80);
  }
}

TEST(ZeltoDocumentTests, VersionsAreCheckedBeforeTheBody) {
  EXPECT_EQ(readError(R"({"format": "io.zelto.zelto", "version": 2, "design": 7})"), Error::newerVersion(2));
  for (const std::int64_t version : {0, -3}) {
    const ZeltoDocument read = ZeltoDocument::read(bytesOf(changed("/version", version)));
    EXPECT_EQ(read.version, version);
    EXPECT_EQ(read.title, templateDocument().title);
  }
}

TEST(ZeltoDocumentTests, DamagedBodiesAreMalformed) {
  const struct {
    std::string text;
    const char* description;
  } cases[] = {
      {changed("/design/recipe", nlohmann::json{{"_0", {{"title", "t"}, {"steps", nlohmann::json::array()}}}}),
       "Invalid number of keys found, expected one."},
      {changed("/design/template", removed), "Invalid number of keys found, expected one."},
      {changed("/messages", removed), "messages"},
      {changed("/created", 1770127509), "created"},
      {changed("/created", "2026-02-30T14:05:09Z"), "ISO8601"},
      {changed("/messages/0/role", "system"), "system"},
      {changed("/printProfile/material", "nylon"), "nylon"},
      {changed("/title", removed), "title"},
      {changed("/design/template/parameters/width", nlohmann::json::array()), "width"},
      {changed("/assistantState", "AAE"), "Base64"},
      {changed("/image/width", 3), "Grille de 3 × 1 incohérente."},
  };
  for (const auto& c : cases) {
    const Error error = readError(c.text);
    EXPECT_EQ(error.errorCase(), Error::Case::malformed) << c.description;
    EXPECT_THAT(error.description(), HasSubstr(c.description));
  }
}

TEST(ZeltoDocumentTests, NumbersBeyondDoublesAreTheBodysFault) {
  std::string text = changed("/printProfile/bedWidth", 123456);
  text.replace(text.find("123456"), 6, "1e400");
  const Error error = readError(text);
  EXPECT_EQ(error.errorCase(), Error::Case::malformed);
  EXPECT_THAT(error.description(), HasSubstr("printProfile.bedWidth: The number inf is not finite."));

  std::string ignored = changed("/later", 123456);
  ignored.replace(ignored.find("123456"), 6, "-1e999");
  EXPECT_EQ(ZeltoDocument::read(bytesOf(ignored)), templateDocument());

  std::string version = changed("/version", 123456);
  version.replace(version.find("123456"), 6, "1e400");
  EXPECT_EQ(readError(version), Error::foreign());
}

TEST(ZeltoDocumentTests, UnknownKeysAreIgnored) {
  nlohmann::json json = nlohmann::json::parse(textOf(templateDocument().data()));
  json["later"] = {1, 2};
  json["design"]["shape"] = "cube";
  json["messages"][0]["time"] = 3;
  EXPECT_EQ(ZeltoDocument::read(bytesOf(json.dump())), templateDocument());
}

TEST(ZeltoDocumentTests, ValuesJsonCannotHoldAreNotWritten) {
  ZeltoDocument document = templateDocument();
  std::get<ZeltoDocument::TemplateDesign>(document.design)
      .parameters.insert_or_assign("width", ParameterLiteral::number(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_THROW((void)document.data(), EncodingError);
  document = recipeDocument();
  document.printProfile.bedWidth = std::numeric_limits<double>::infinity();
  EXPECT_THROW((void)document.data(), EncodingError);
}

}  // namespace zeltoDocumentTests
}  // namespace zelto

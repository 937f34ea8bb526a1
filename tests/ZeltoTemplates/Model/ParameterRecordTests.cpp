#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoTemplates/Model/ParameterSchema.hpp"

namespace zelto {

namespace parameterRecordTests {

enum class LidStyle { pressFit, sliding };

// A template's own parameter record, written the way the templates write theirs.
struct BoxRecord {
  Millimeters width = 80;
  std::int64_t rows = 2;
  bool lid = true;
  LidStyle lidStyle = LidStyle::pressFit;
  Degrees draft = 1;
};

void to_json(nlohmann::json& json, const BoxRecord& record) {
  nlohmann::json object = nlohmann::json::object();
  object["width"] = record.width;
  object["rows"] = record.rows;
  object["lid"] = record.lid;
  object["lidStyle"] = record.lidStyle == LidStyle::pressFit ? "pressFit" : "sliding";
  object["draft"] = record.draft;
  json = std::move(object);
}

void from_json(const nlohmann::json& json, BoxRecord& record) {
  const JsonReader reader(json);
  record.width = reader.decode<Millimeters>("width");
  record.rows = reader.decode<std::int64_t>("rows");
  record.lid = reader.decode<bool>("lid");
  const std::string style = reader.decode<std::string>("lidStyle");
  if (style != "pressFit" && style != "sliding") {
    throw DecodingError::dataCorrupted(codingPathOfKey(reader.codingPath(), "lidStyle"), "Unknown lid style " + style);
  }
  record.lidStyle = style == "pressFit" ? LidStyle::pressFit : LidStyle::sliding;
  record.draft = reader.decode<Degrees>("draft");
}

// Records whose JSON is not what the schema expects.
struct ListRecord {};
void to_json(nlohmann::json& json, const ListRecord&) { json = nlohmann::json::array({1, 2}); }

struct RefusingRecord {};
void to_json(nlohmann::json&, const RefusingRecord&) { throw TemplateError::malformedValues("refusé"); }

// A record whose reader fails outside the strict JSON layer.
struct OutOfRangeRecord {};
void from_json(const nlohmann::json&, OutOfRangeRecord&) { throw std::out_of_range("no such style"); }

struct RawRecord {
  nlohmann::json json;
};
void to_json(nlohmann::json& json, const RawRecord& record) { json = record.json; }

using Kind = ParameterField::Kind;

ParameterSchema boxSchema() {
  return ParameterSchema({
      ParameterField("width", "Largeur", "", Kind::length({1, 300}, 0.5, 80)),
      ParameterField("rows", "Rangées", "", Kind::integer({1, 12}, 2)),
      ParameterField("lid", "Couvercle", "", Kind::toggle(true)),
      ParameterField(
          "lidStyle", "Style", "",
          Kind::choice({ChoiceOption("pressFit", "Emboîté"), ChoiceOption("sliding", "Coulissant")}, "pressFit")),
      ParameterField("draft", "Dépouille", "", Kind::angle({0, 10}, 1)),
  });
}

template <class Record>
std::string conversionFailure(const Record& record) {
  try {
    (void)ParameterValues(record, boxSchema());
  } catch (const TemplateError& error) {
    if (const std::string* reason = error.malformedValuesReason()) {
      return *reason;
    }
    ADD_FAILURE() << "another case: " << error.what();
    return {};
  }
  ADD_FAILURE() << "converted";
  return {};
}

std::string decodingFailure(const ParameterValues& values) {
  try {
    (void)values.decode<BoxRecord>();
  } catch (const TemplateError& error) {
    if (const std::string* reason = error.malformedValuesReason()) {
      return *reason;
    }
    ADD_FAILURE() << "another case: " << error.what();
    return {};
  }
  ADD_FAILURE() << "decoded";
  return {};
}

nlohmann::json validRecordJson() {
  return R"({"width": 120, "rows": 3, "lid": false, "lidStyle": "sliding", "draft": 2.5})"_json;
}

TEST(ParameterRecordTests, ARecordBecomesOneValuePerField) {
  const BoxRecord record{.width = 120.5, .rows = 3, .lid = false, .lidStyle = LidStyle::sliding, .draft = 2.5};
  const ParameterValues values(record, boxSchema());
  EXPECT_EQ(values, ParameterValues({{"width", ParameterValue::length(120.5)},
                                     {"rows", ParameterValue::integer(3)},
                                     {"lid", ParameterValue::toggle(false)},
                                     {"lidStyle", ParameterValue::choice("sliding")},
                                     {"draft", ParameterValue::angle(2.5)}}));
}

TEST(ParameterRecordTests, IntegralLengthsStayLengths) {
  nlohmann::json json = validRecordJson();
  json["width"] = 120;
  EXPECT_EQ(ParameterValues(RawRecord{json}, boxSchema())["width"], ParameterValue::length(120));
}

TEST(ParameterRecordTests, ExtraMembersAreIgnoredAndRangesNotTested) {
  nlohmann::json json = validRecordJson();
  json["note"] = "x";
  json["rows"] = 99;
  const ParameterValues values(RawRecord{json}, boxSchema());
  EXPECT_EQ(values.storage.size(), 5u);
  EXPECT_EQ(values["rows"], ParameterValue::integer(99));
}

TEST(ParameterRecordTests, AMissingMemberIsNamed) {
  nlohmann::json json = validRecordJson();
  json.erase("lid");
  EXPECT_EQ(conversionFailure(RawRecord{json}), "clé « lid » absente des paramètres");
}

TEST(ParameterRecordTests, AMemberOfTheWrongTypeIsNamed) {
  const std::pair<const char*, nlohmann::json> cases[] = {
      {"width", "12"}, {"width", true}, {"rows", 2.5},      {"rows", false},
      {"lid", 1},      {"lidStyle", 0}, {"draft", nullptr}, {"rows", 1e19},
  };
  for (const auto& [key, member] : cases) {
    nlohmann::json json = validRecordJson();
    json[key] = member;
    EXPECT_EQ(conversionFailure(RawRecord{json}), std::string("type inattendu pour « ") + key + " »") << member;
  }
}

TEST(ParameterRecordTests, TheFirstFailureInSchemaOrderWins) {
  nlohmann::json json = validRecordJson();
  json["width"] = "wide";
  json.erase("rows");
  EXPECT_EQ(conversionFailure(RawRecord{json}), "type inattendu pour « width »");
}

TEST(ParameterRecordTests, OnlyAnObjectConverts) { EXPECT_EQ(conversionFailure(ListRecord{}), "objet JSON attendu"); }

TEST(ParameterRecordTests, EncodingFailuresBecomeMalformedValues) {
  const BoxRecord record{.width = std::numeric_limits<double>::quiet_NaN()};
  EXPECT_FALSE(conversionFailure(record).empty());
  EXPECT_FALSE(conversionFailure(RawRecord{{{"width", std::numeric_limits<double>::infinity()}}}).empty());
  EXPECT_EQ(conversionFailure(RefusingRecord{}), "refusé");
}

TEST(ParameterRecordTests, ValuesDecodeIntoTheRecord) {
  const BoxRecord original{.width = 33.5, .rows = 4, .lid = false, .lidStyle = LidStyle::sliding, .draft = 3};
  const BoxRecord decoded = ParameterValues(original, boxSchema()).decode<BoxRecord>();
  EXPECT_EQ(decoded.width, 33.5);
  EXPECT_EQ(decoded.rows, 4);
  EXPECT_FALSE(decoded.lid);
  EXPECT_EQ(decoded.lidStyle, LidStyle::sliding);
  EXPECT_EQ(decoded.draft, 3.0);
}

TEST(ParameterRecordTests, ExtraEntriesAreWrittenAndLeftToTheRecord) {
  ParameterValues values = ParameterValues(BoxRecord{}, boxSchema());
  values.set("unknown", ParameterValue::integer(1));
  EXPECT_EQ(values.decode<BoxRecord>().rows, 2);
}

TEST(ParameterRecordTests, ValuesTheRecordCannotReadAreMalformed) {
  const ParameterValues valid(BoxRecord{}, boxSchema());
  const auto changed = [&](const std::string& key, std::optional<ParameterValue> value) {
    ParameterValues values = valid;
    values.set(key, std::move(value));
    return values;
  };
  EXPECT_NE(decodingFailure(changed("rows", std::nullopt)).find("rows"), std::string::npos);
  EXPECT_NE(decodingFailure(changed("rows", ParameterValue::length(2.5))).find("rows"), std::string::npos);
  EXPECT_NE(decodingFailure(changed("lidStyle", ParameterValue::choice("magnetic"))).find("magnetic"),
            std::string::npos);
  EXPECT_FALSE(
      decodingFailure(changed("width", ParameterValue::length(std::numeric_limits<double>::quiet_NaN()))).empty());
  EXPECT_FALSE(decodingFailure(ParameterValues()).empty());
}

TEST(ParameterRecordTests, AnyFailureOfTheRecordsReaderIsMalformed) {
  try {
    (void)ParameterValues(BoxRecord{}, boxSchema()).decode<OutOfRangeRecord>();
    FAIL() << "decoded";
  } catch (const TemplateError& error) {
    ASSERT_NE(error.malformedValuesReason(), nullptr);
    EXPECT_EQ(*error.malformedValuesReason(), "no such style");
  }
}

}  // namespace parameterRecordTests
}  // namespace zelto

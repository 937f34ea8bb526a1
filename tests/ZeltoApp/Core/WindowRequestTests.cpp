#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ZeltoApp/Core/WindowRequest.hpp"
#include "ZeltoFoundation/Json/DecodingError.hpp"

namespace zelto::windowRequestTests {

const QUuid projectID = QUuid::fromString(QStringLiteral("6f1c2a9e-3b4d-4e5f-8a7b-9c0d1e2f3a4b"));

TEST(WindowRequestTests, RequestsRoundTripThroughTheirJson) {
  const struct {
    WindowRequest request;
    const char* json;
  } cases[] = {
      {WindowRequest::forTemplate("storage.batteries"), R"({"template":{"_0":"storage.batteries"}})"},
      {WindowRequest::forProject(projectID), R"({"project":{"_0":"6F1C2A9E-3B4D-4E5F-8A7B-9C0D1E2F3A4B"}})"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(nlohmann::json(row.request).dump(), row.json);
    EXPECT_EQ(nlohmann::json::parse(row.json).get<WindowRequest>(), row.request);
  }
  // Other keys are ignored; a UUID in lower case reads too.
  EXPECT_EQ(nlohmann::json::parse(R"({"x":1,"project":{"_0":"6f1c2a9e-3b4d-4e5f-8a7b-9c0d1e2f3a4b","y":2}})")
                .get<WindowRequest>(),
            WindowRequest::forProject(projectID));
}

TEST(WindowRequestTests, MalformedJsonIsADecodingError) {
  const struct {
    const char* json;
    const char* description;  // empty: any decoding error
  } cases[] = {
      {R"({"template":{"_0":"a"},"project":{"_0":"6F1C2A9E-3B4D-4E5F-8A7B-9C0D1E2F3A4B"}})",
       "Invalid number of keys found, expected one."},
      {R"({})", "Invalid number of keys found, expected one."},
      {R"({"other":{"_0":"a"}})", "Invalid number of keys found, expected one."},
      {R"({"template":{}})", ""},
      {R"({"template":{"_0":42}})", ""},
      {R"({"template":"storage.batteries"})", ""},
      {R"({"project":{"_0":"not a uuid"}})", ""},
      {R"({"project":{"_0":"{6F1C2A9E-3B4D-4E5F-8A7B-9C0D1E2F3A4B}"}})", ""},
      {R"({"project":{"_0":7}})", ""},
      {R"([])", ""},
  };
  for (const auto& row : cases) {
    try {
      nlohmann::json::parse(row.json).get<WindowRequest>();
      ADD_FAILURE() << row.json << " was read";
    } catch (const DecodingError& error) {
      if (*row.description) {
        EXPECT_EQ(error.description(), row.description) << row.json;
        EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch) << row.json;
      }
    }
  }
}

TEST(WindowRequestTests, EquivalentTemplateTextsAreEqualAndHashAlike) {
  const WindowRequest composed = WindowRequest::forTemplate("caf\xC3\xA9");
  const WindowRequest decomposed = WindowRequest::forTemplate("cafe\xCC\x81");
  EXPECT_EQ(composed, decomposed);
  EXPECT_EQ(std::hash<WindowRequest>{}(composed), std::hash<WindowRequest>{}(decomposed));
  EXPECT_NE(composed, WindowRequest::forTemplate("cafe"));

  EXPECT_EQ(WindowRequest::forProject(projectID), WindowRequest::forProject(projectID));
  EXPECT_EQ(std::hash<WindowRequest>{}(WindowRequest::forProject(projectID)),
            std::hash<WindowRequest>{}(WindowRequest::forProject(projectID)));
  EXPECT_NE(WindowRequest::forProject(projectID), WindowRequest::forProject(QUuid::createUuid()));
  // A template named like a project's id is still not that project.
  const WindowRequest lookalike = WindowRequest::forTemplate(projectID.toString(QUuid::WithoutBraces).toStdString());
  EXPECT_NE(lookalike, WindowRequest::forProject(projectID));
  EXPECT_NE(WindowRequest::forProject(projectID), lookalike);
}

}  // namespace zelto::windowRequestTests

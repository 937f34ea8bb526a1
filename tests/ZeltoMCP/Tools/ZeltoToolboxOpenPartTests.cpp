#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoExport/Documents/ZeltoDocument.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Support/TemporaryFolder.hpp"
#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"

namespace zelto {
namespace zeltoToolboxOpenPartTests {

using testing::TemporaryFolder;

const std::string nothingShared =
    "No part is shared. In Zelto, open a part and allow Claude to read it (Settings > Intelligence).";

const std::string plateRecipe =
    R"({"title":"Plaque 3/4","steps":[{"operation":"box","inputs":[],"width":40,"depth":30,"height":5},)"
    R"({"operation":"hole","inputs":[0],"radius":3}]})";

class OpenPartTests : public ::testing::Test {
 protected:
  std::filesystem::path current() const { return root_.path() / "current.zelto"; }

  ZeltoToolbox toolbox(std::optional<std::filesystem::path> currentPart) const {
    return ZeltoToolbox(ZeltoToolbox::Environment{.outputFolder = root_.path() / "Inbox",
                                                  .currentPart = std::move(currentPart),
                                                  .printProfile = std::nullopt,
                                                  .open = nullptr,
                                                  .generator = "Zelto 1.0",
                                                  .now = nullptr},
                        {});
  }

  void share(const ZeltoDocument& document) const {
    const std::vector<std::uint8_t> bytes = document.data();
    std::ofstream(current(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  static ZeltoDocument document(std::string title, ZeltoDocument::Design design) {
    return ZeltoDocument(std::move(title), std::move(design), PrintProfile::standard(), {}, std::nullopt, std::nullopt,
                         "Zelto 1.0", std::chrono::system_clock::time_point{});
  }

  TemporaryFolder root_;
};

TEST_F(OpenPartTests, NothingReadableIsNothingShared) {
  ZeltoDocument newer = document("Plus tard", ZeltoDocument::TemplateDesign{"storage.batteries", {}});
  newer.version = ZeltoDocument::currentVersion + 1;
  const struct {
    const char* situation;
    std::function<void(const std::filesystem::path&)> prepare;
  } cases[] = {
      {"no file", [](const std::filesystem::path&) {}},
      {"a text file", [](const std::filesystem::path& path) { std::ofstream(path) << "Bonjour"; }},
      {"an empty file", [](const std::filesystem::path& path) { std::ofstream{path}; }},
      {"a newer document", [&](const std::filesystem::path&) { share(newer); }},
      {"a folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
      // Opening a pipe for reading would wait for a writer: it must be refused, not waited on.
      {"a pipe", [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"a file over 64 MiB",
       [](const std::filesystem::path& path) {
         std::ofstream{path};
         std::filesystem::resize_file(path, (std::uintmax_t{64} << 20) + 1);
       }},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(current());
    c.prepare(current());
    EXPECT_EQ(toolbox(current()).openPart(), ToolResult(nothingShared, std::nullopt, true)) << c.situation;
  }
  EXPECT_EQ(toolbox(std::nullopt).openPart(), ToolResult(nothingShared, std::nullopt, true));
}

TEST_F(OpenPartTests, ASharedPartIsItsTemplateAndValuesOrItsRecipe) {
  const Recipe recipe = JsonReader(parseJson(plateRecipe)).decode<Recipe>();
  const std::string sortedRecipe = R"({"steps":[{"depth":30,"height":5,"inputs":[],"operation":"box","width":40},)"
                                   R"({"inputs":[0],"operation":"hole","radius":3}],"title":"Plaque 3/4"})";
  const struct {
    ZeltoDocument document;
    ToolResult result;
  } cases[] = {
      {document("Piles", ZeltoDocument::TemplateDesign{"storage.batteries", {}}),
       ToolResult(
           "Piles: template storage.batteries, parameters {}",
           JSON::Object{{"title", "Piles"}, {"template_id", "storage.batteries"}, {"parameters", JSON::Object{}}},
           false)},
      {document("Bac", ZeltoDocument::TemplateDesign{"bricks.sampler",
                                                     {{"width", ParameterLiteral::number(60.5)},
                                                      {"lid", ParameterLiteral::flag(false)},
                                                      {"shape", ParameterLiteral::text("hex")}}}),
       ToolResult(R"(Bac: template bricks.sampler, parameters {"lid":false,"shape":"hex","width":60.5})",
                  JSON::Object{{"title", "Bac"},
                               {"template_id", "bricks.sampler"},
                               {"parameters", JSON::Object{{"width", 60.5}, {"lid", false}, {"shape", "hex"}}}},
                  false)},
      {document("Ma plaque", recipe),
       ToolResult("Ma plaque: recipe " + sortedRecipe,
                  JSON::Object{{"title", "Ma plaque"}, {"recipe", JSON::parse(sortedRecipe)}}, false)},
  };
  const ZeltoToolbox tools = toolbox(current());
  for (const auto& c : cases) {
    share(c.document);
    EXPECT_EQ(tools.openPart(), c.result) << c.result.text;
    // Whatever the client sends, it is the same answer.
    for (const JSON& arguments : {JSON(), JSON(JSON::Array{1}), JSON(JSON::Object{{"title", "autre"}})}) {
      EXPECT_EQ(tools.call("get_open_part", arguments), c.result);
    }
  }
}

}  // namespace zeltoToolboxOpenPartTests
}  // namespace zelto

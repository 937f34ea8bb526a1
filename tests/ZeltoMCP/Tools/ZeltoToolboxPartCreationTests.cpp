#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ZeltoExport/Documents/ZeltoDocument.hpp"
#include "ZeltoFoundation/Support/PartTitleStems.hpp"
#include "ZeltoFoundation/Support/TemporaryFolder.hpp"
#include "ZeltoMCP/Support/FakeCatalogue.hpp"
#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"
#include "ZeltoPrintCheck/PrintCheck.hpp"

namespace zelto {
namespace zeltoToolboxPartCreationTests {

using testing::contents;
using testing::names;
using testing::TemporaryFolder;

// 2026-12-12 07:04:13 UTC; the tests run with TZ=UTC.
std::chrono::system_clock::time_point fixedNow() {
  std::tm time{};
  time.tm_year = 2026 - 1900;
  time.tm_mon = 11;
  time.tm_mday = 12;
  time.tm_hour = 7;
  time.tm_min = 4;
  time.tm_sec = 13;
  return std::chrono::system_clock::from_time_t(::timegm(&time));
}

const std::string stamp = " 2026-12-12 070413";

// A cube that warns about its values, and a template whose geometry fails.
struct WarnedParameters {
  nlohmann::json record = nlohmann::json::object();
  std::vector<ValidationIssue> validationIssues(const PrintProfile&) const {
    return {ValidationIssue("edge", LocalizedText("Arête fine."), ValidationIssue::Severity::warning)};
  }
  friend bool operator==(const WarnedParameters&, const WarnedParameters&) = default;
};
void to_json(nlohmann::json& json, const WarnedParameters& parameters) { json = parameters.record; }
void from_json(const nlohmann::json& json, WarnedParameters& parameters) { parameters.record = json; }

}  // namespace zeltoToolboxPartCreationTests
}  // namespace zelto

template <>
struct std::hash<zelto::zeltoToolboxPartCreationTests::WarnedParameters> {
  std::size_t operator()(const zelto::zeltoToolboxPartCreationTests::WarnedParameters& parameters) const {
    return std::hash<std::string>{}(parameters.record.dump());
  }
};

namespace zelto {
namespace zeltoToolboxPartCreationTests {

struct WarnedCube : fakes::RecordTemplate {
  using Parameters = WarnedParameters;
  static TemplateID id() { return TemplateID("shapes.warned"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static LocalizedText localizedName() { return "Cube averti"; }
  static LocalizedText summary() { return "Un cube et un avertissement."; }
  static std::vector<Parameters> examples() { return {}; }
  static LocalizedText shortDescription(const Parameters&) { return "Cube"; }
  static ParameterSchema schema() {
    return ParameterSchema({ParameterField("edge", "Arête", "Arête.", ParameterField::Kind::length({1, 50}, 1, 10))});
  }
  static Solid makeSolid(const Parameters& parameters, const PrintProfile&) {
    return Solid::cube(Millimeters(parameters.record.at("edge").get<double>()));
  }
};

struct Failing : fakes::RecordTemplate {
  static TemplateID id() { return TemplateID("shapes.failing"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static LocalizedText localizedName() { return "Échec"; }
  static LocalizedText summary() { return "Ne se construit pas."; }
  static ParameterSchema schema() { return ParameterSchema(); }
  static Solid makeSolid(const Parameters&, const PrintProfile&) {
    throw GeometryError::invalidParameter("width", "trop large");
  }
};

class PartCreationTests : public ::testing::Test {
 protected:
  std::filesystem::path inbox() const { return root_.path() / "Inbox"; }
  std::filesystem::path profile() const { return root_.path() / "Shared/profile.json"; }

  std::shared_ptr<ZeltoToolbox> toolbox(bool accepts = true) {
    std::vector<TemplateDescriptor> templates = fakes::fakeCatalogue();
    templates.push_back(descriptor<WarnedCube>());
    templates.push_back(descriptor<Failing>());
    return std::make_shared<ZeltoToolbox>(
        ZeltoToolbox::Environment{
            .outputFolder = inbox(),
            .currentPart = std::nullopt,
            .printProfile = profile(),
            .open =
                [this, accepts](const std::filesystem::path& document) {
                  opened_.push_back(document);
                  return accepts;
                },
            .generator = "Zelto 1.0",
            .now = fixedNow,
        },
        std::move(templates));
  }

  void writeProfile(const std::string& text) {
    std::filesystem::create_directories(profile().parent_path());
    std::ofstream(profile()) << text;
  }

  TemporaryFolder root_;
  std::vector<std::filesystem::path> opened_;
};

JSON object(std::string_view text) { return JSON::parse(text); }

TEST_F(PartCreationTests, ArgumentsThatCannotMakeAPartGiveTheirProblems) {
  const std::string known =
      ". Known: storage.batteries, bricks.sampler, boxes.empty, shapes.unwritable, shapes.warned, shapes.failing.";
  const struct {
    const char* arguments;
    std::string text;
    std::optional<std::vector<std::string>> problems;
  } cases[] = {
      {R"({"template_id":5})", "Unknown template (none)" + known, std::nullopt},
      {R"({"template_id":"nope","parameters":{}})", "Unknown template nope" + known, std::nullopt},
      {R"({"parameters":{}})", "Unknown template (none)" + known, std::nullopt},
      {R"({"template_id":"bricks.sampler"})", "parameters must be an object of values by key.", std::nullopt},
      {R"({"template_id":"bricks.sampler","parameters":[]})", "parameters must be an object of values by key.",
       std::nullopt},
      {R"({"template_id":"bricks.sampler","parameters":{"zz":1,"width":[]}})", "",
       std::vector<std::string>{"width: length 2.35\u2013300 mm, default 60.",
                                "zz: unknown parameter (see describe_template)."}},
      // The first pass's problems come before the second's, whatever the keys' order.
      {R"({"template_id":"bricks.sampler","parameters":{"width":null,"lid":"true","shape":3}})", "",
       std::vector<std::string>{"width: length 2.35\u2013300 mm, default 60.",
                                "lid: wrong type, expected boolean, default true.",
                                "shape: wrong type, expected one of square, round, hex, default square."}},
      {R"({"template_id":"storage.batteries","parameters":{"count":2.5}})", "",
       std::vector<std::string>{"count: wrong type, expected integer 1\u201310, default 3."}},
      {R"({"template_id":"storage.batteries","parameters":{"count":1e20}})", "",
       std::vector<std::string>{"count: wrong type, expected integer 1\u201310, default 3."}},
      {R"({"template_id":"storage.batteries","parameters":{"count":-9.3e18}})", "",
       std::vector<std::string>{"count: wrong type, expected integer 1\u201310, default 3."}},
      {R"({"template_id":"shapes.failing","parameters":{}})",
       "Zelto could not build this part: geometry(" +
           GeometryError::invalidParameter("width", "trop large").description() + ").",
       std::nullopt},
  };
  const auto tools = toolbox();
  for (const auto& c : cases) {
    const ToolResult result = tools->call("create_part", object(c.arguments));
    EXPECT_TRUE(result.isError) << c.arguments;
    if (c.problems) {
      std::string text = "The part was not created:";
      JSON::Array problems;
      for (const std::string& problem : *c.problems) {
        text += "\n" + problem;
        problems.emplace_back(problem);
      }
      EXPECT_EQ(result, ToolResult(text, JSON::Object{{"problems", problems}}, true)) << c.arguments;
    } else {
      EXPECT_EQ(result, ToolResult(c.text, std::nullopt, true)) << c.arguments;
    }
  }
  EXPECT_EQ(names(inbox()), std::set<std::string>{}) << "nothing written for a refused part";
  EXPECT_TRUE(opened_.empty());
}

TEST_F(PartCreationTests, TitlesLongerThanTheLimitAreRefusedBeforeAnythingIsBuilt) {
  std::string accents;  // 512 "é" of two bytes each
  for (int count = 0; count < 512; ++count) {
    accents += "\u00E9";
  }
  const auto tools = toolbox();
  const auto withTitle = [](JSON title) {
    return JSON(JSON::Object{{"template_id", "bricks.sampler"},
                             {"parameters", JSON::Object{}},
                             {"title", std::move(title)},
                             {"open_in_zelto", false}});
  };
  const struct {
    std::string title;
    std::string text;
  } refused[] = {
      {accents + "a", "title is 1025 bytes; at most 1024."},
      {std::string(5000000, 'x'), "title is 5000000 bytes; at most 1024."},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(tools->call("create_part", withTitle(c.title)), ToolResult(c.text, std::nullopt, true));
  }
  EXPECT_EQ(names(inbox()), std::set<std::string>{});

  const ToolResult created = tools->call("create_part", withTitle(accents));
  ASSERT_FALSE(created.isError) << created.text;
  EXPECT_EQ(*(*created.structured)["title"], JSON(accents));
}

TEST_F(PartCreationTests, AtMostFiftyProblemsAreListedAndTheRestCounted) {
  JSON::Object parameters;
  for (int index = 0; index < 60; ++index) {
    parameters.emplace("unknown" + std::to_string(100 + index), 1);
  }
  const ToolResult result =
      toolbox()->call("create_part", JSON::Object{{"template_id", "bricks.sampler"}, {"parameters", parameters}});
  ASSERT_TRUE(result.isError);
  const JSON::Array& problems = *(*result.structured)["problems"]->array();
  ASSERT_EQ(problems.size(), 51u);
  EXPECT_EQ(problems.front(), JSON("unknown100: unknown parameter (see describe_template)."));
  EXPECT_EQ(problems[49], JSON("unknown149: unknown parameter (see describe_template)."));
  EXPECT_EQ(problems.back(), JSON("and 10 more."));
  EXPECT_TRUE(result.text.ends_with("\nunknown149: unknown parameter (see describe_template).\nand 10 more."));
}

TEST_F(PartCreationTests, OutOfRangeValuesAreRefusedByTheValidationWithTheirType) {
  const ToolResult result =
      toolbox()->call("create_part", object(R"({"template_id":"storage.batteries","parameters":{"count":11}})"));
  ASSERT_TRUE(result.isError);
  ASSERT_TRUE(result.structured);
  const JSON::Array& problems = *(*result.structured)["problems"]->array();
  ASSERT_EQ(problems.size(), 1u);
  const std::string& problem = *problems[0].string();
  EXPECT_TRUE(problem.starts_with("count: ")) << problem;
  EXPECT_TRUE(problem.ends_with(" (integer 1\u201310, default 3)")) << problem;
}

TEST_F(PartCreationTests, APartIsSavedCheckedAndDescribed) {
  writeProfile(R"({"material":"petg"})");
  const auto tools = toolbox();
  const ToolResult result = tools->call(
      "create_part", object(R"({"template_id":"storage.batteries","parameters":{"count":3.0},"title":"Bac 3/2"})"));
  ASSERT_FALSE(result.isError) << result.text;
  const std::filesystem::path document = inbox() / ("Bac 3-2" + stamp + ".zelto");
  ASSERT_TRUE(result.structured);
  const JSON& structured = *result.structured;

  // The fake template is a 10 mm cube: 1 cm³, twelve triangles, closed.
  PrintProfile petg = PrintProfile::standard();
  petg.material = Material::petg;
  const PrintReport report = PrintCheck::analyze(Solid::cube(Millimeters(10)).toMesh(), petg,
                                                 PrintCheckThresholds::standard(), SlicingAssumptions::standard());
  ASSERT_TRUE(report.findings.empty());
  const JSON expected = JSON::Object{
      {"title", "Bac 3/2"},
      {"size_mm", JSON::Array{10, 10, 10}},
      {"volume_cm3", 1},
      {"mass_g", report.estimatedMass},
      {"duration_s", static_cast<double>(report.estimatedDuration.count())},
      {"triangles", 12},
      {"closed_mesh", true},
      {"findings", JSON::Array{}},
      {"warnings", JSON::Array{}},
      {"files", JSON::Object{{"document", document.string()}}},
      {"opened_in_zelto", true},
  };
  EXPECT_EQ(structured, expected);
  EXPECT_EQ(result.text,
            "Created Bac 3/2.\nSize 10 \u00D7 10 \u00D7 10 mm, volume 1 cm\u00B3, about " +
                ZeltoToolbox::numberText(report.estimatedMass, 1) + " g of PETG, printing time about " +
                ZeltoToolbox::durationText(report.estimatedDuration) +
                " (rough estimate), 12 triangles, closed mesh.\nNo printability finding.\nOpened in Zelto.");

  const ZeltoDocument saved = ZeltoDocument::read(testing::bytes(contents(document)));
  EXPECT_EQ(saved.title, "Bac 3/2");
  EXPECT_EQ(saved.generator, "Zelto 1.0");
  EXPECT_EQ(saved.created, fixedNow());
  EXPECT_EQ(saved.printProfile, petg);
  EXPECT_EQ(saved.design, ZeltoDocument::Design(ZeltoDocument::TemplateDesign{
                              "storage.batteries", {{"count", ParameterLiteral::number(3)}}}));
  EXPECT_EQ(opened_, std::vector<std::filesystem::path>{document});
}

TEST_F(PartCreationTests, EveryTitleGivesFilesDirectlyInTheInbox) {
  const auto tools = toolbox();
  for (const char* title : {R"("../x")", R"("/\u0301x")", R"("a\u0000b")", R"("a\nb")", R"("..")", "5"}) {
    const ToolResult result = tools->call(
        "create_part",
        object(std::string(R"({"template_id":"storage.batteries","parameters":{},"export":"stl","title":)") + title +
               "}"));
    ASSERT_FALSE(result.isError) << title << result.text;
    const JSON& files = *(*result.structured)["files"];
    for (const char* file : {"document", "mesh"}) {
      EXPECT_EQ(std::filesystem::canonical(*files[file]->string()).parent_path(), std::filesystem::canonical(inbox()))
          << title;
    }
  }
  // A title that is not a string is the template's description of the values.
  const ToolResult described =
      tools->call("create_part", object(R"({"template_id":"storage.batteries","parameters":{},"title":5})"));
  EXPECT_EQ(*(*described.structured)["title"], JSON("Exemple"));
  EXPECT_EQ(names(root_.path()), (std::set<std::string>{"Inbox"})) << "nothing escaped the Inbox";
}

TEST_F(PartCreationTests, TheSameTitleInTheSameSecondKeepsBothPartsWithTheirMeshes) {
  const auto tools = toolbox();
  const JSON arguments = object(R"({"template_id":"boxes.empty","parameters":{},"title":"T","export":"stl"})");
  const ToolResult first = tools->call("create_part", arguments);
  const ToolResult second = tools->call("create_part", arguments);
  ASSERT_FALSE(first.isError || second.isError);
  EXPECT_EQ(*(*first.structured)["files"],
            JSON(JSON::Object{{"document", (inbox() / ("T" + stamp + ".zelto")).string()},
                              {"mesh", (inbox() / ("T" + stamp + ".stl")).string()}}));
  EXPECT_EQ(*(*second.structured)["files"],
            JSON(JSON::Object{{"document", (inbox() / ("T" + stamp + " 2.zelto")).string()},
                              {"mesh", (inbox() / ("T" + stamp + " 2.stl")).string()}}));
  // A binary STL of twelve triangles: 84 + 12 × 50 bytes.
  EXPECT_EQ(std::filesystem::file_size(inbox() / ("T" + stamp + " 2.stl")), 684u);
}

TEST_F(PartCreationTests, ExportAndOpeningFollowTheirArgumentsExactly) {
  const struct {
    const char* extra;
    std::optional<std::string> meshExtension;
    bool asksToOpen;
  } cases[] = {
      {R"("export":"STL")", std::nullopt, true},         {R"("export":true)", std::nullopt, true},
      {R"("export":"none")", std::nullopt, true},        {R"("export":"3mf")", ".3mf", true},
      {R"("open_in_zelto":false)", std::nullopt, false}, {R"("open_in_zelto":"false")", std::nullopt, true},
      {R"("open_in_zelto":0)", std::nullopt, true},
  };
  const auto tools = toolbox(false);
  int created = 0;
  for (const auto& c : cases) {
    opened_.clear();
    const ToolResult result = tools->call(
        "create_part",
        object(std::string(R"({"template_id":"boxes.empty","parameters":{},"title":"E",)") + c.extra + "}"));
    ASSERT_FALSE(result.isError) << c.extra;
    ++created;
    const std::string suffix = created == 1 ? std::string() : std::string(" ").append(std::to_string(created));
    const JSON& files = *(*result.structured)["files"];
    EXPECT_EQ(files["mesh"] != nullptr, c.meshExtension.has_value()) << c.extra;
    if (c.meshExtension) {
      EXPECT_EQ(*files["mesh"], JSON((inbox() / ("E" + stamp + suffix + *c.meshExtension)).string()));
    }
    EXPECT_EQ(opened_.size(), c.asksToOpen ? 1u : 0u) << c.extra;
    // The application refused, or was not asked: a normal result either way.
    EXPECT_EQ(*(*result.structured)["opened_in_zelto"], JSON(false));
    EXPECT_TRUE(result.text.ends_with("\nSaved; open it in Zelto to export or slice it.")) << result.text;
  }
}

TEST_F(PartCreationTests, FindingsAreListedWithTheirLevelTitleAndSolution) {
  writeProfile(R"({"bedWidth":20,"bedDepth":20})");  // a 30 mm cube does not fit
  const ToolResult result =
      toolbox()->call("create_part", object(R"({"template_id":"shapes.warned","parameters":{"edge":30}})"));
  ASSERT_FALSE(result.isError) << result.text;
  PrintProfile small = PrintProfile::standard();
  small.bedWidth = Millimeters(20);
  small.bedDepth = Millimeters(20);
  const PrintReport report = PrintCheck::analyze(Solid::cube(Millimeters(30)).toMesh(), small,
                                                 PrintCheckThresholds::standard(), SlicingAssumptions::standard());
  ASSERT_FALSE(report.findings.empty());
  EXPECT_EQ(report.findings.front().level, PrintFinding::Level::blocking);
  std::string lines = "\nPrintability findings:";
  JSON::Array findings;
  for (const PrintFinding& finding : report.findings) {
    const std::string level = finding.level == PrintFinding::Level::blocking  ? "blocking"
                              : finding.level == PrintFinding::Level::warning ? "warning"
                                                                              : "info";
    lines += "\n- [" + level + "] " + finding.title.string() + " \u2192 " + finding.solution.string();
    findings.push_back(
        JSON::Object{{"level", level}, {"title", finding.title.string()}, {"solution", finding.solution.string()}});
  }
  EXPECT_NE(result.text.find(lines + "\n- [warning] Arête fine.\nOpened in Zelto."), std::string::npos) << result.text;
  EXPECT_EQ(*(*result.structured)["findings"], JSON(findings));
}

TEST_F(PartCreationTests, WarningsAndTheDefaultTitleComeFromTheTemplateAndTheProfile) {
  writeProfile("{not json");
  const ToolResult result =
      toolbox()->call("create_part", object(R"({"template_id":"shapes.warned","parameters":{},"title":""})"));
  ASSERT_FALSE(result.isError) << result.text;
  EXPECT_EQ(*(*result.structured)["title"], JSON("Cube"));
  EXPECT_EQ(
      *(*result.structured)["warnings"],
      JSON(JSON::Array{"Arête fine.", "The shared printer profile could not be read; the standard profile was used."}));
  EXPECT_NE(result.text.find("\n- [warning] Arête fine.\n- [warning] The shared printer profile could not be "
                             "read; the standard profile was used.\n"),
            std::string::npos)
      << result.text;
  EXPECT_NE(result.text.find(" g of PLA,"), std::string::npos) << "the standard profile";
}

TEST_F(PartCreationTests, AMissingProfileIsTheStandardOneWithoutWarning) {
  EXPECT_EQ(toolbox()->readSharedPrintProfile().profile, PrintProfile::standard());
  EXPECT_EQ(toolbox()->readSharedPrintProfile().warning, std::nullopt);
  writeProfile(R"({"material":"abs","nozzleDiameter":0.6})");
  EXPECT_EQ(toolbox()->sharedPrintProfile().material, Material::abs);
  EXPECT_EQ(toolbox()->sharedPrintProfile().nozzleDiameter, Millimeters(0.6));
  writeProfile(R"({"material":"wood"})");
  EXPECT_EQ(toolbox()->readSharedPrintProfile().profile, PrintProfile::standard());
  EXPECT_TRUE(toolbox()->readSharedPrintProfile().warning);
}

TEST_F(PartCreationTests, FilesThatCannotBeWrittenGiveTheSaveError) {
  std::filesystem::create_directories(root_.path());
  std::ofstream(inbox()) << "a file where the Inbox goes";
  const ToolResult result =
      toolbox()->call("create_part", object(R"({"template_id":"boxes.empty","parameters":{},"title":"T"})"));
  EXPECT_EQ(result,
            ToolResult("Zelto could not save the part: Unable to write " + inbox().string() + ": Not a directory.",
                       std::nullopt, true));
  EXPECT_TRUE(opened_.empty());
}

// The document fits under the file size limit and the STL does not: the document stays.
TEST_F(PartCreationTests, AMeshFileThatFailsLeavesTheDocumentAndSaysWhereItIs) {
  // The limit is the document's own size, found by saving the same part once without a mesh file.
  const auto tools = toolbox();
  const ToolResult plain = tools->call(
      "create_part", object(R"({"template_id":"shapes.warned","parameters":{},"title":"Big","open_in_zelto":false})"));
  ASSERT_FALSE(plain.isError);
  const auto documentSize = std::filesystem::file_size(*(*(*plain.structured)["files"])["document"]->string());
  ASSERT_LT(documentSize, 684u) << "the cube's STL must not fit";
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = previous;
  limited.rlim_cur = documentSize;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const ToolResult result = tools->call(
      "create_part", object(R"({"template_id":"shapes.warned","parameters":{},"title":"Big","export":"stl"})"));
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::signal(SIGXFSZ, previousHandler);

  ASSERT_TRUE(result.isError);
  const std::filesystem::path document = inbox() / ("Big" + stamp + " 2.zelto");
  EXPECT_TRUE(result.text.starts_with("Zelto could not save the part: Unable to write ")) << result.text;
  EXPECT_TRUE(result.text.ends_with("File too large.\nThe document was saved: " + document.string() + "."))
      << result.text;
  EXPECT_EQ(names(inbox()), (std::set<std::string>{"Big" + stamp + ".zelto", "Big" + stamp + " 2.zelto"}));
  EXPECT_TRUE(opened_.empty());
}

TEST(PartCreationNamingTests, FileNamesKeepTheTitleInsideTheFolder) {
  const std::string longTitle = [] {
    std::string text;
    for (int index = 0; index < 300; ++index) text += "\u00e9";
    return text;
  }();
  const struct {
    std::string title;
    std::string name;
  } cases[] = {
      {"Bac 3/2", "Bac 3-2"},
      {"../x", "x"},
      {".cach\u00e9", "cach\u00e9"},
      {"-rf x", "rf x"},
      {"Bac\u202Etxt.exe", "Bac-txt.exe"},
      {"/\u0301x", "\u0301x"},
      {std::string("a\0b", 3), "a-b"},
      {"a\nb", "a-b"},
      {"a\u2028b\u2029c\u0085d\u007fe", "a-b-c-d-e"},
      {"/:\\?%*|\"<>", "Zelto"},
      {"a/:\\?%*|\"<>", "a----------"},
      {"  \tCaf\u00e9 \u00a0", "Caf\u00e9"},
      {"   ", "Zelto"},
      {"", "Zelto"},
      {longTitle, longTitle.substr(0, 200)},
      {std::string("x").append(longTitle), std::string("x").append(longTitle, 0, 198)},  // never half a character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZeltoToolbox::createdFileName(c.title, fixedNow()), c.name + stamp) << c.title;
  }
  // The rule of every part's name, which the application follows too.
  for (const testing::PartTitleStem& row : testing::partTitleStems()) {
    EXPECT_EQ(ZeltoToolbox::createdFileName(row.title, fixedNow()), row.stem + stamp) << row.title;
  }
}

TEST(PartCreationNamingTests, DurationsAreRoundedToMinutes) {
  const struct {
    long long seconds;
    std::string text;
  } cases[] = {{0, "0 min"},     {29, "0 min"},    {89, "1 min"},    {90, "2 min"},       {2520, "42 min"},
               {3570, "1 h 00"}, {3900, "1 h 05"}, {9600, "2 h 40"}, {360000, "100 h 00"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ZeltoToolbox::durationText(std::chrono::seconds(c.seconds)), c.text) << c.seconds;
  }
}

}  // namespace zeltoToolboxPartCreationTests
}  // namespace zelto

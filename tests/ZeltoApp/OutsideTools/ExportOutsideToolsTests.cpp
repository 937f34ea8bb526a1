// Exported files as the programs users open them with read them (unzip, xmllint, PrusaSlicer,
// qpdf, pdfinfo), and the hand-off to a slicer through the desktop's own registry (xdg-mime).
// Each tool must be installed (scripts/setup.sh installs them).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <thread>

#include <QCoreApplication>

#include "QtSupport/TestApplication.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Export/ExportModel.hpp"
#include "ZeltoApp/Export/SlicerHandOff.hpp"
#include "ZeltoApp/Support/ExportSources.hpp"
#include "ZeltoApp/Support/SavedEnvironment.hpp"
#include "ZeltoExport/Support/ProgramRun.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::exportOutsideToolsTests {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

using testing::ToolRun;

std::string readText(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

// The value of "key = value" in PrusaSlicer's --info output.
std::string infoValue(const std::string& output, const std::string& key) {
  const std::size_t start = output.find(key + " = ");
  if (start == std::string::npos) return "(missing)";
  const std::size_t from = start + key.size() + 3;
  return output.substr(from, output.find('\n', from) - from);
}

class ExportOutsideToolsTests : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(testApplication::homeFolder().toStdString()) /
              ("tools-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder_);
    QCoreApplication::setApplicationVersion("1.0");
  }

  fs::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    ExportFile{bytes}.write(folder_ / name);
    return folder_ / name;
  }

  // One metadata entry of the package's model, as xmllint reads it; "(none)" when absent.
  std::string metadata(const fs::path& package, const std::string& name) {
    const ToolRun model = testing::runProgram({"unzip", "-p", package.string(), "3D/3dmodel.model"});
    EXPECT_EQ(model.status, 0) << model.output;
    std::ofstream(folder_ / "model.xml") << model.output;
    const std::string query = "//*[local-name()='metadata'][@name='" + name + "']";
    // xmllint ends each result with a line feed of its own.
    const auto result = [&](const std::string& expression) {
      std::string output =
          testing::runProgram({"xmllint", "--xpath", expression, (folder_ / "model.xml").string()}).output;
      if (!output.empty() && output.back() == '\n') output.pop_back();
      return output;
    };
    if (result("count(" + query + ")") != "1") return "(none)";
    return result("string(" + query + ")");
  }

  fs::path folder_;
};

TEST_F(ExportOutsideToolsTests, PackagesCarryTheirMetadata) {
  const std::optional<TemplateDescriptor> batteries = TemplateRegistry::descriptor(TemplateID("storage.batteries"));
  ASSERT_TRUE(batteries);
  GeneratedModel model;
  model.mesh = std::make_shared<const Mesh>(testing::offsetBoxMesh());
  const ExportSource source = ExportSource::make("Bac à piles", batteries, batteries->schema().defaults(), std::nullopt,
                                                 model, PrintProfile::standard(), DisplayUnit::millimeters);
  for (bool includesDesign : {true, false}) {
    SCOPED_TRACE(includesDesign);
    const fs::path package = write("part.3mf", source.data({ExportFormat::threeMF, ExportOrientation::suggested,
                                                            LengthUnit::millimeters, includesDesign}));
    EXPECT_EQ(metadata(package, "Title"), "Bac à piles");
    EXPECT_EQ(metadata(package, "Designer"), "Zelto");
    EXPECT_EQ(metadata(package, "Application"), "Zelto 1.0");
    EXPECT_THAT(metadata(package, "CreationDate"), ::testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}.*"));
    if (includesDesign) {
      EXPECT_EQ(metadata(package, "Description"), *source.parameterLines());
      EXPECT_EQ(metadata(package, "zelto:template"), "storage.batteries");
      EXPECT_EQ(metadata(package, "zelto:parameters"), source.design.at("parameters"));
    } else {
      EXPECT_EQ(metadata(package, "Description"), "(none)");
      EXPECT_EQ(metadata(package, "zelto:template"), "(none)");
      EXPECT_EQ(metadata(package, "zelto:parameters"), "(none)");
    }
    const ToolRun info = testing::runProgram({"xvfb-run", "-a", "prusa-slicer", "--info", package.string()});
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_EQ(infoValue(info.output, "manifold"), "yes");
    EXPECT_NEAR(std::stod(infoValue(info.output, "size_x")), 10, 1e-3);
    EXPECT_NEAR(std::stod(infoValue(info.output, "size_y")), 20, 1e-3);
    EXPECT_NEAR(std::stod(infoValue(info.output, "size_z")), 30, 1e-3);
  }

  GeneratedModel recipeModel = model;
  const ExportSource recipe = ExportSource::make("Bac 3/2", std::nullopt, {}, Recipe{"Bac 3/2", {}}, recipeModel,
                                                 PrintProfile::standard(), DisplayUnit::millimeters);
  const fs::path package = write(
      "recipe.3mf", recipe.data({ExportFormat::threeMF, ExportOrientation::suggested, LengthUnit::millimeters, true}));
  EXPECT_EQ(metadata(package, "zelto:recipe"), R"({"steps":[],"title":"Bac 3\/2"})");
  EXPECT_EQ(metadata(package, "Description"), "(none)");
}

TEST_F(ExportOutsideToolsTests, MeshFilesMeasureTheirUnit) {
  const ExportSource source = testing::boxSource("Bac", testing::suggesting(90, 0));
  for (LengthUnit unit : allLengthUnits) {
    const double factor = unit == LengthUnit::inches ? 25.4 : 1;
    const fs::path file = write("part.stl", source.data({ExportFormat::stl, ExportOrientation::suggested, unit, true}));
    const ToolRun info = testing::runProgram({"xvfb-run", "-a", "prusa-slicer", "--info", file.string()});
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_EQ(infoValue(info.output, "manifold"), "yes");
    // Turned onto its 10 × 30 face: the 20 mm depth is the height.
    EXPECT_NEAR(std::stod(infoValue(info.output, "size_x")), 10 / factor, 1e-4);
    EXPECT_NEAR(std::stod(infoValue(info.output, "size_y")), 30 / factor, 1e-4);
    EXPECT_NEAR(std::stod(infoValue(info.output, "size_z")), 20 / factor, 1e-4);
  }
}

TEST_F(ExportOutsideToolsTests, DrawingsAreSoundDocuments) {
  const ExportSource source = testing::boxSource("Bac à vis", testing::suggesting(90, 0));
  const fs::path pdf =
      write("part.pdf", source.data({ExportFormat::drawing, ExportOrientation::suggested, LengthUnit::inches, true}));
  const ToolRun check = testing::runProgram({"qpdf", "--check", pdf.string()});
  EXPECT_EQ(check.status, 0) << check.output;
  const ToolRun info = testing::runProgram({"pdfinfo", "-enc", "UTF-8", pdf.string()});
  ASSERT_EQ(info.status, 0) << info.output;
  EXPECT_THAT(info.output, HasSubstr("841.89 x 595.276 pts"));
  EXPECT_THAT(info.output, ::testing::ContainsRegex("Title: +Bac à vis\n"));
  EXPECT_THAT(info.output, ::testing::ContainsRegex("Creator: +Zelto 1.0\n"));
  EXPECT_THAT(info.output, ::testing::ContainsRegex("Pages: +1\n"));
}

// Desktop folders of their own, an application registered for 3MF files whose program writes down
// the arguments it receives.
class SlicerHandOffWithTheDesktop : public ExportOutsideToolsTests {
 protected:
  void SetUp() override {
    ExportOutsideToolsTests::SetUp();
    saved_.emplace(std::initializer_list<const char*>{"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                                      "XDG_DATA_DIRS", "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP"});
    fs::create_directories(folder_ / "data/applications");
    fs::create_directories(folder_ / "config");
    fs::create_directories(folder_ / "system");
    ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (folder_ / "cache").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (folder_ / "system").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (folder_ / "system").c_str(), 1);
    ::unsetenv("XDG_CURRENT_DESKTOP");
    const fs::path script = folder_ / "record-arguments";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << (folder_ / "received.tmp").string()
                          << "\"\nmv \"" << (folder_ / "received.tmp").string() << "\" \""
                          << (folder_ / "received").string() << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
    std::ofstream(folder_ / "data/applications/fake.desktop")
        << "[Desktop Entry]\nType=Application\nName=Faux trancheur\nExec=" << script.string()
        << " %F\nMimeType=model/3mf;\n";
  }
  void TearDown() override { saved_.reset(); }

  void registerFake() {
    const ToolRun registered = testing::runProgram({"xdg-mime", "default", "fake.desktop", "model/3mf"});
    ASSERT_EQ(registered.status, 0) << registered.output;
  }

  // The arguments the fake slicer received, once it has run.
  std::vector<std::string> received() {
    const fs::path file = folder_ / "received";
    for (int attempt = 0; attempt < 500 && !fs::exists(file); ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::istringstream lines(readText(file));
    std::string count;
    std::getline(lines, count);
    std::vector<std::string> arguments;
    for (std::string line; std::getline(lines, line);) arguments.push_back(line);
    fs::remove(file);
    EXPECT_EQ(count, std::to_string(arguments.size()));
    return arguments;
  }

  std::optional<SavedEnvironment> saved_;
};

TEST_F(SlicerHandOffWithTheDesktop, TheDefaultApplicationGetsThePathAsOneArgument) {
  registerFake();
  XdgDesktopApplications desktop;
  ASSERT_TRUE(openInSlicer(testing::boxSource("a/b"), std::nullopt, desktop));
  const fs::path expected = folder_ / "cache/zelto/Trancher/a-b.3mf";
  EXPECT_THAT(received(), ::testing::ElementsAre(expected.string()));
  EXPECT_TRUE(fs::is_regular_file(expected));

  const std::string hostile = "$(touch pwned) x";
  const fs::path current = fs::current_path();
  fs::current_path(folder_);
  const bool opened = openInSlicer(testing::boxSource(hostile), std::nullopt, desktop);
  const std::vector<std::string> arguments = received();
  fs::current_path(current);
  ASSERT_TRUE(opened);
  EXPECT_THAT(arguments, ::testing::ElementsAre((folder_ / "cache/zelto/Trancher" / (hostile + ".3mf")).string()));
  EXPECT_FALSE(fs::exists(folder_ / "pwned"));
  EXPECT_FALSE(fs::exists(current / "pwned"));

  // A chosen slicer that has gone counts as none.
  MemoryUserDefaults defaults;
  defaults.setString("slicer.application", QString::fromStdString((folder_ / "vanished").string()));
  ASSERT_TRUE(openInSlicer(testing::boxSource("Bac"), slicerApplicationURL(defaults), desktop));
  EXPECT_THAT(received(), ::testing::ElementsAre((folder_ / "cache/zelto/Trancher/Bac.3mf").string()));
}

TEST_F(SlicerHandOffWithTheDesktop, WithoutAnApplicationTheFileStays) {
  // The desktop's fallback takes any installed entry that declares the type.
  fs::remove(folder_ / "data/applications/fake.desktop");
  XdgDesktopApplications desktop;
  EXPECT_FALSE(desktop.defaultApplication("model/3mf"));
  EXPECT_FALSE(openInSlicer(testing::boxSource("Bac"), std::nullopt, desktop));
  EXPECT_TRUE(fs::is_regular_file(folder_ / "cache/zelto/Trancher/Bac.3mf"));
  EXPECT_FALSE(fs::exists(folder_ / "received"));
}

}  // namespace zelto::exportOutsideToolsTests

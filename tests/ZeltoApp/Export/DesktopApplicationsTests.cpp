#include "ZeltoApp/Export/DesktopApplications.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "QtSupport/TestApplication.hpp"

namespace zelto::desktopApplicationsTests {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

TEST(DesktopApplicationsTests, ExecLinesExpand) {
  const fs::path file = "/tmp/parts/Bac 3.3mf";
  const DesktopApplication entry{"PrusaSlicer", "/usr/share/applications/prusa.desktop", "", "prusa-icon"};
  struct Row {
    std::string exec;
    std::vector<std::string> arguments;
  };
  const Row rows[] = {
      {"prusa-slicer %F", {"prusa-slicer", file.string()}},
      {R"("/opt/My Slicer/slicer" --open %u)", {"/opt/My Slicer/slicer", "--open", "file:///tmp/parts/Bac%203.3mf"}},
      {"app %f %i %c %k %%",
       {"app", file.string(), "--icon", "prusa-icon", "PrusaSlicer", "/usr/share/applications/prusa.desktop", "%"}},
      {R"(sh -c "echo \"\$1 \\ \`x\`\"" %U)", {"sh", "-c", R"(echo "$1 \ `x`")", "file:///tmp/parts/Bac%203.3mf"}},
      {"viewer --name=%c %d %D %n %N %v %m %F", {"viewer", "--name=PrusaSlicer", file.string()}},
      {"  spaced\t  out  ", {"spaced", "out"}},
  };
  for (const Row& row : rows) {
    DesktopApplication application = entry;
    application.exec = row.exec;
    EXPECT_EQ(launchArguments(application, {file}), row.arguments) << row.exec;
  }
  DesktopApplication noIcon = entry;
  noIcon.icon.clear();
  noIcon.exec = "app %i %f";
  EXPECT_THAT(launchArguments(noIcon, {file}), ElementsAre("app", file.string()));
  // An executable chosen as such gets the files after it.
  const DesktopApplication executable{"slicer", "/opt/slicer", "", ""};
  EXPECT_THAT(launchArguments(executable, {file}), ElementsAre("/opt/slicer", file.string()));
}

TEST(DesktopApplicationsTests, BrokenExecLinesAreRefused) {
  for (const char* exec : {R"(app "open %f)", R"("")", "%d %D"}) {
    const DesktopApplication application{"Trancheur", "/x.desktop", exec, ""};
    try {
      launchArguments(application, {"/tmp/a.3mf"});
      ADD_FAILURE() << exec;
    } catch (const DesktopLaunchError& error) {
      EXPECT_THAT(error.what(), ::testing::StartsWith("Impossible d’ouvrir « Trancheur » : ")) << exec;
    }
  }
}

TEST(DesktopApplicationsTests, DisplayNamesLoseTheirAppSuffix) {
  EXPECT_EQ(withoutAppSuffix("Slicer.app.app"), "Slicer");
  EXPECT_EQ(withoutAppSuffix("My.application"), "Mylication");
  EXPECT_EQ(withoutAppSuffix("PrusaSlicer"), "PrusaSlicer");
}

// A data home of its own for the duration of a test.
class DesktopEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(testApplication::homeFolder().toStdString()) /
            ("desktop-entries-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(root_ / "data/applications/vendor");
    fs::create_directories(root_ / "system/applications");
    for (const char* name : variables) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", ("/nonexistent:" + (root_ / "system").string()).c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (root_ / "etc").c_str(), 1);
  }
  void TearDown() override {
    for (std::size_t index = 0; index < std::size(variables); ++index) restore(variables[index], saved_[index]);
  }
  static void restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  void write(const fs::path& relative, const std::string& text) { std::ofstream(root_ / relative) << text; }

  static constexpr const char* variables[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};
  fs::path root_;
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(DesktopEntries, EntriesAreFoundByTheirIds) {
  write("data/applications/vendor/slicer.desktop",
        "# comment\n[Desktop Entry]\nName=Slicer\nName[fr]=Trancheur\nName[fr_FR]=Trancheur FR\n"
        "Exec=slicer --title \"a\\sb\" %F\nIcon=slicer\n[Desktop Action New]\nName=Other\nExec=other\n");
  write("system/applications/plain.desktop", "[Desktop Entry]\nName=Plain.app\nName[fr]=Simple.app\nExec=plain %u\n");
  write("system/applications/hidden.desktop", "[Desktop Entry]\nName=Hidden\nExec=hidden\nHidden=true\n");
  write("system/applications/broken.desktop", "Name=No group\nExec=x\n");

  XdgDesktopApplications desktop;
  const std::optional<DesktopApplication> slicer = desktop.findApplication("vendor-slicer.desktop");
  ASSERT_TRUE(slicer);
  EXPECT_EQ(slicer->name, "Trancheur FR");
  EXPECT_EQ(slicer->exec, "slicer --title \"a b\" %F");
  EXPECT_EQ(slicer->icon, "slicer");
  EXPECT_EQ(slicer->path, root_ / "data/applications/vendor/slicer.desktop");

  const std::optional<DesktopApplication> plain = desktop.findApplication("plain.desktop");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->name, "Simple");
  EXPECT_FALSE(desktop.findApplication("hidden.desktop"));
  EXPECT_FALSE(desktop.findApplication("broken.desktop"));
  EXPECT_FALSE(desktop.findApplication("missing.desktop"));
  EXPECT_FALSE(desktop.findApplication("../system/applications/plain.desktop"));
  // A file too large to be a desktop entry is not read at all.
  write("system/applications/huge.desktop",
        "[Desktop Entry]\nName=Huge\nExec=huge\n#" + std::string(maximumDesktopEntrySize, 'x') + "\n");
  EXPECT_FALSE(desktop.findApplication("huge.desktop"));

  // A chosen entry is read the same way; a chosen program is named after its file.
  EXPECT_EQ(desktop.application(root_ / "system/applications/plain.desktop"), plain);
  write("Slicer.app", "#!/bin/sh\n");
  EXPECT_FALSE(desktop.application(root_ / "Slicer.app"));  // not executable
  fs::permissions(root_ / "Slicer.app", fs::perms::owner_exec, fs::perm_options::add);
  const std::optional<DesktopApplication> program = desktop.application(root_ / "Slicer.app");
  ASSERT_TRUE(program);
  EXPECT_EQ(program->name, "Slicer");
  EXPECT_TRUE(program->exec.empty());
}

// The answers are kept between look-ups, and a change of any file they were read from is seen at
// the next one: the default list, the chosen entry, an entry's folder, the environment.
TEST_F(DesktopEntries, KeptAnswersFollowTheDesktopsFiles) {
  using namespace std::chrono_literals;
  const auto entry = [](const std::string& name, const std::string& extra = {}) {
    return "[Desktop Entry]\nName=" + name + "\nExec=" + name + " %F\nMimeType=model/3mf;\n" + extra;
  };
  fs::create_directories(root_ / "config");
  write("system/applications/alpha.desktop", entry("Alpha"));
  write("system/applications/bravo.desktop", entry("Bravo"));
  write("config/mimeapps.list", "[Default Applications]\nmodel/3mf=alpha.desktop;\n");
  // Without a margin, a change is told apart from the state noted before it once it falls in a
  // later tick of the file clock: each look-up is followed by a short wait.
  XdgDesktopApplications desktop(0ms);
  const auto settle = [] { std::this_thread::sleep_for(30ms); };
  const auto defaultName = [&] {
    const std::optional<DesktopApplication> found = desktop.defaultApplication("model/3mf");
    return found ? found->name : std::string("-");
  };
  const auto druvelName = [&] {
    const std::optional<DesktopApplication> found = desktop.findApplication("vendor-druvel.desktop");
    return found ? found->name : std::string("-");
  };
  settle();
  EXPECT_EQ(defaultName(), "Alpha");
  EXPECT_EQ(druvelName(), "-");
  EXPECT_EQ(defaultName(), "Alpha");
  EXPECT_EQ(druvelName(), "-");
  settle();

  struct Row {
    const char* what;
    std::function<void()> change;
    std::string defaultApplication;
    std::string druvel;
  };
  const std::vector<Row> rows{
      {"the default list names another entry, same length",
       [&] { write("config/mimeapps.list", "[Default Applications]\nmodel/3mf=bravo.desktop;\n"); }, "Bravo", "-"},
      {"the chosen entry is renamed in place", [&] { write("system/applications/bravo.desktop", entry("Bravo 2")); },
       "Bravo 2", "-"},
      {"an entry appears in a sub-folder", [&] { write("data/applications/vendor/druvel.desktop", "[Desktop Entry]\nName=Druvel\nExec=druvel %F\n"); },
       "Bravo 2", "Druvel"},
      {"the chosen entry is hidden",
       [&] { write("system/applications/bravo.desktop", entry("Bravo 2", "Hidden=true\n")); }, "Alpha", "Druvel"},
      {"the entry found is removed", [&] { fs::remove(root_ / "data/applications/vendor/druvel.desktop"); }, "Alpha",
       "-"},
      {"the environment names other folders",
       [&] { ::setenv("XDG_DATA_DIRS", (root_ / "elsewhere").c_str(), 1); }, "-", "-"},
  };
  for (const Row& row : rows) {
    row.change();
    EXPECT_EQ(defaultName(), row.defaultApplication) << row.what;
    EXPECT_EQ(druvelName(), row.druvel) << row.what;
    settle();
  }
}

TEST_F(DesktopEntries, AProgramThatDoesNotStartIsReported) {
  const DesktopApplication missing{"Absent", root_ / "absent.desktop", "/nonexistent/program %f", ""};
  XdgDesktopApplications desktop;
  try {
    desktop.open({root_ / "a.3mf"}, missing);
    ADD_FAILURE() << "a missing program started";
  } catch (const DesktopLaunchError& error) {
    EXPECT_THAT(error.what(), ::testing::StartsWith("Impossible d’ouvrir « Absent » : "));
  }
}

}  // namespace zelto::desktopApplicationsTests

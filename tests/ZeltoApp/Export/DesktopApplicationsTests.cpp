#include "ZeltoApp/Export/DesktopApplications.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    savedDataHome_ = dataHome ? std::optional<std::string>(dataHome) : std::nullopt;
    savedDataDirs_ = dataDirs ? std::optional<std::string>(dataDirs) : std::nullopt;
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", ("/nonexistent:" + (root_ / "system").string()).c_str(), 1);
  }
  void TearDown() override {
    restore("XDG_DATA_HOME", savedDataHome_);
    restore("XDG_DATA_DIRS", savedDataDirs_);
  }
  static void restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  void write(const fs::path& relative, const std::string& text) { std::ofstream(root_ / relative) << text; }

  fs::path root_;
  std::optional<std::string> savedDataHome_, savedDataDirs_;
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

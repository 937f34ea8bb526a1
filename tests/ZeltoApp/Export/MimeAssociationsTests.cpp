#include "ZeltoApp/Export/MimeAssociations.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QtSupport/TestApplication.hpp"

namespace zelto::mimeAssociationsTests {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// A desktop of its own: the shared MIME database knows the 3MF type under two names and as a kind
// of ZIP archive; a slicer declares the 3MF type under its alias only, an archive manager declares
// ZIP files and an editor STL files.
class MimeAssociationsTests : public ::testing::Test {
 public:
  void SetUp() override {
    root_ = fs::path(testApplication::homeFolder().toStdString()) /
            ("mime-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
  }

  void write(const fs::path& relative, const std::string& text) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }
  void writeEntry(const fs::path& relative, const std::string& name, const std::string& mimeTypes) {
    write(relative,
          "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name + " %f\nMimeType=" + mimeTypes + "\n");
  }
  void writeDesktop() {
    write("data/mime/aliases", "application/vnd.ms-3mfdocument model/3mf\n");
    write("data/mime/subclasses", "# child parent\nmodel/3mf application/zip\n");
    writeEntry("system/applications/slicer.desktop", "slicer", "model/stl;application/vnd.ms-3mfdocument;");
    writeEntry("system/applications/archives.desktop", "archives", "application/zip;");
    writeEntry("data/applications/editor.desktop", "editor", "model/stl;");
  }
  DesktopFolders folders(std::vector<std::string> desktops = {}) const {
    return {root_ / "config", {root_ / "etc"}, root_ / "data", {root_ / "none", root_ / "system"}, std::move(desktops)};
  }
  // The name of the application that opens the type, or "-".
  std::string handler(std::string_view type, std::vector<std::string> desktops = {}) const {
    const std::optional<DesktopApplication> found =
        MimeAssociations(folders(std::move(desktops))).defaultApplication(type);
    return found ? found->name : "-";
  }

  fs::path root_;
};

TEST_F(MimeAssociationsTests, TypesAreTakenUnderTheirCanonicalNameWithTheirParents) {
  writeDesktop();
  const MimeAssociations associations(folders());
  EXPECT_EQ(associations.canonicalType("Application/VND.ms-3mfdocument"), "model/3mf");
  EXPECT_THAT(associations.typeAndParents("application/vnd.ms-3mfdocument"),
              ElementsAre("model/3mf", "application/zip"));
  EXPECT_THAT(associations.typeAndParents("model/stl"), ElementsAre("model/stl"));
  // A loop in the database ends.
  write("system/mime/subclasses", "application/zip model/3mf\n");
  EXPECT_THAT(MimeAssociations(folders()).typeAndParents("model/3mf"), ElementsAre("model/3mf", "application/zip"));
}

TEST_F(MimeAssociationsTests, TheHandlerIsFoundAsTheDesktopFindsIt) {
  const std::string oversized = "#" + std::string(maximumDesktopEntrySize, 'x') + "\n";
  struct Row {
    const char* what;
    std::function<void(MimeAssociationsTests&)> arrange;
    std::vector<std::string> desktops;
    std::string expected;
  };
  const std::vector<Row> rows{
      {"an entry that declares the alias", [](auto&) {}, {}, "slicer"},
      {"a default under the other name",
       [](auto& t) {
         t.write("config/mimeapps.list", "[Default Applications]\napplication/vnd.ms-3mfdocument=editor.desktop\n");
       },
       {},
       "editor"},
      {"a missing default gives way to the next",
       [](auto& t) {
         t.write("config/mimeapps.list", "[Default Applications]\nmodel/3mf=missing.desktop;\n");
         t.write("data/applications/mimeapps.list",
                 "[Default Applications]\nmodel/3mf=missing.desktop;archives.desktop\n");
       },
       {},
       "archives"},
      {"the user's file before the system's",
       [](auto& t) {
         t.write("etc/mimeapps.list", "[Default Applications]\nmodel/3mf=archives.desktop\n");
         t.write("config/mimeapps.list", "[Default Applications]\nmodel/3mf=editor.desktop\n");
       },
       {},
       "editor"},
      {"the desktop's own file first",
       [](auto& t) {
         t.write("config/mimeapps.list", "[Default Applications]\nmodel/3mf=archives.desktop\n");
         t.write("config/gnome-mimeapps.list", "[Default Applications]\nmodel/3mf=editor.desktop\n");
       },
       {"kde", "gnome"},
       "editor"},
      {"another desktop's file is not read",
       [](auto& t) {
         t.write("config/mimeapps.list", "[Default Applications]\nmodel/3mf=archives.desktop\n");
         t.write("config/gnome-mimeapps.list", "[Default Applications]\nmodel/3mf=editor.desktop\n");
       },
       {"kde"},
       "archives"},
      {"an added association before the entries",
       [](auto& t) { t.write("data/applications/mimeapps.list", "[Added Associations]\nmodel/3mf=editor.desktop;\n"); },
       {},
       "editor"},
      {"a removed association leaves the parent type's handler",
       [](auto& t) {
         t.write("config/mimeapps.list", "[Removed Associations]\napplication/vnd.ms-3mfdocument=slicer.desktop;\n");
       },
       {},
       "archives"},
      {"a removal does not undo an earlier addition",
       [](auto& t) {
         t.write("config/mimeapps.list", "[Added Associations]\nmodel/3mf=slicer.desktop;\n");
         t.write("etc/mimeapps.list", "[Removed Associations]\nmodel/3mf=slicer.desktop;\n");
       },
       {},
       "slicer"},
      {"the type's own handler before the parent's default",
       [](auto& t) { t.write("config/mimeapps.list", "[Default Applications]\napplication/zip=editor.desktop\n"); },
       {},
       "slicer"},
      {"the folder's cache names the handlers",
       [](auto& t) { t.write("system/applications/mimeinfo.cache", "[MIME Cache]\nmodel/3mf=archives.desktop;\n"); },
       {},
       "archives"},
      {"an oversized mimeapps.list is not read",
       [oversized](auto& t) {
         t.write("config/mimeapps.list", "[Default Applications]\nmodel/3mf=editor.desktop\n" + oversized);
       },
       {},
       "slicer"},
      {"an oversized entry is not installed",
       [oversized](auto& t) {
         t.write("system/applications/slicer.desktop",
                 "[Desktop Entry]\nName=slicer\nExec=slicer\nMimeType=model/3mf;\n" + oversized);
       },
       {},
       "archives"},
      {"a hidden entry of the user hides the system's",
       [](auto& t) {
         t.write("data/applications/slicer.desktop", "[Desktop Entry]\nName=slicer\nExec=slicer\nHidden=true\n");
       },
       {},
       "archives"},
      {"nothing declares the type",
       [](auto& t) {
         fs::remove(t.root_ / "system/applications/slicer.desktop");
         fs::remove(t.root_ / "system/applications/archives.desktop");
       },
       {},
       "-"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove_all(root_);
    writeDesktop();
    row.arrange(*this);
    EXPECT_EQ(handler("model/3mf", row.desktops), row.expected);
  }
  fs::remove_all(root_);
  writeDesktop();
  EXPECT_EQ(handler("Model/3MF"), "slicer");
  EXPECT_EQ(handler("model/stl"), "editor");  // the data home's entries before the system's
  EXPECT_EQ(handler("text/plain"), "-");
}

TEST_F(MimeAssociationsTests, TheEnvironmentCannotLeadOutOfItsFolders) {
  const auto set = [](const char* name, const char* value) {
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  };
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
  for (const char* name : {"XDG_CURRENT_DESKTOP", "XDG_DATA_DIRS", "XDG_CONFIG_HOME"}) {
    const char* value = std::getenv(name);
    saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  set("XDG_CURRENT_DESKTOP", "../../secret:ubuntu:GNOME::a/b");
  set("XDG_DATA_DIRS", "relative/share:/opt/share:");
  set("XDG_CONFIG_HOME", "relative/config");
  const DesktopFolders folders = DesktopFolders::fromEnvironment();
  for (const auto& [name, value] : saved) set(name, value ? value->c_str() : nullptr);

  EXPECT_THAT(folders.desktops, ElementsAre("ubuntu", "gnome"));
  EXPECT_THAT(folders.dataDirs, ElementsAre(fs::path("/opt/share")));
  EXPECT_EQ(folders.configHome, fs::path(testApplication::homeFolder().toStdString()) / ".config");
}

}  // namespace zelto::mimeAssociationsTests

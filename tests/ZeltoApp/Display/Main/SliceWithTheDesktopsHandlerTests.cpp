// "Trancher" and the export sheet on a desktop whose slicer declares the 3MF type under its other
// name, as PrusaSlicer's entry does: the slicer is found as the desktop finds it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Export/ExportSheet.hpp"
#include "ZeltoApp/Main/MainToolbar.hpp"
#include "ZeltoApp/Main/MainView.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/MainWindow.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"
#include "ZeltoApp/Support/SavedEnvironment.hpp"
#include "ZeltoApp/Support/StartedMainWindow.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::sliceWithTheDesktopsHandlerTests {

namespace fs = std::filesystem;

std::string readText(const fs::path& file) {
  std::ifstream stream(file);
  std::stringstream text;
  text << stream.rdbuf();
  return text.str();
}

// Desktop folders of their own: the shared MIME database names the 3MF type "model/3mf" with the
// alias "application/vnd.ms-3mfdocument"; the slicer's entry declares the alias only; its program,
// found on PATH, writes down the arguments it receives. Another entry declares no type at all.
class SliceWithTheDesktopsHandlerTests : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    root_ = fs::path(folder_.path().toStdString());
    saved_.emplace(std::initializer_list<const char*>{"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS",
                                                      "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP", "PATH"});
    write("system/mime/aliases", "application/vnd.ms-3mfdocument model/3mf\n");
    write("data/applications/faux-trancheur.desktop",
          "[Desktop Entry]\nType=Application\nName=Faux trancheur\nExec=faux-trancheur %f\n"
          "MimeType=model/stl;application/vnd.ms-3mfdocument;\n");
    write("data/applications/autre.desktop",
          "[Desktop Entry]\nType=Application\nName=Autre trancheur\nExec=autre-trancheur %f\n");
    const fs::path received = root_ / "received";
    write("bin/faux-trancheur", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + received.string() + ".part'\nmv '" +
                                    received.string() + ".part' '" + received.string() + "'\n");
    ASSERT_EQ(::chmod((root_ / "bin/faux-trancheur").c_str(), 0700), 0);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (root_ / "system").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (root_ / "etc").c_str(), 1);
    ::unsetenv("XDG_CURRENT_DESKTOP");
    const std::optional<std::string> path = saved_->value("PATH");
    ::setenv("PATH", ((root_ / "bin").string() + ":" + path.value_or("/usr/bin:/bin")).c_str(), 1);
  }
  void TearDown() override { saved_.reset(); }
  void write(const fs::path& relative, const std::string& text) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }

  QTemporaryDir folder_;
  fs::path root_;
  std::optional<SavedEnvironment> saved_;
};

TEST_F(SliceWithTheDesktopsHandlerTests, TrancherHandsThePartToItAndTheExportSheetOffersIt) {
  ZeltoApp app(folder_.filePath("projects.sqlite"));
  CommandRouter router;
  MainWindow window(app, router, {}, WindowStorage(), std::nullopt, startedMainWindow::stubOptions());
  ASSERT_TRUE(startedMainWindow::showUntilStarted(window));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.viewModel()->browseTemplate(*TemplateRegistry::descriptor(TemplateID("shape.box")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.mainView()->toolbar().sliceButton().isEnabled(); }, 60000));

  // Ctrl+Maj+T: the slicer receives the part's 3MF file as its one argument.
  QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);

  const fs::path received = root_ / "received";
  ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(received); }, 30000)) << "the slicer was not started";
  std::istringstream lines(readText(received));
  std::string count, file;
  std::getline(lines, count);
  std::getline(lines, file);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(fs::path(file).extension(), ".3mf");
  EXPECT_TRUE(fs::path(file).is_absolute());
  EXPECT_TRUE(fs::is_regular_file(file));

  // A default recorded under the alias names the other entry: Ctrl+E, the export sheet offers it,
  // and follows a slicer chosen in the settings while it is open.
  write("config/mimeapps.list", "[Default Applications]\napplication/vnd.ms-3mfdocument=autre.desktop\n");
  QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
  ExportSheet* sheet = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (sheet = window.findChild<ExportSheet*>()) && sheet->isVisible(); }, 10000));
  auto* toggle = sheet->findChild<QCheckBox*>("opensSlicer");
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->isVisible());
  EXPECT_EQ(toggle->text(), "Ouvrir dans le trancheur par défaut (Autre trancheur)");
  app.defaults().setString("slicer.application",
                           QString::fromStdString((root_ / "data/applications/faux-trancheur.desktop")));
  EXPECT_EQ(toggle->text(), "Ouvrir dans le trancheur par défaut (Faux trancheur)");
  app.defaults().remove("slicer.application");
  EXPECT_EQ(toggle->text(), "Ouvrir dans le trancheur par défaut (Autre trancheur)");
  sheet->reject();
}

}  // namespace zelto::sliceWithTheDesktopsHandlerTests

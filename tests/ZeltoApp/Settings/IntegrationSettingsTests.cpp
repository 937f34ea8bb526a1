#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Export/DesktopApplications.hpp"
#include "ZeltoApp/Settings/IntegrationSettings.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"

namespace zelto::integrationSettingsTests {

namespace fs = std::filesystem;

// The desktop's own rules over a temporary XDG data folder, except the MIME defaults, which the
// test sets (`xdg-mime` reads the whole desktop's configuration). Counts the look-ups.
class TemporaryDesktop final : public DesktopApplications {
 public:
  std::map<std::string, DesktopApplication> defaults;
  int defaultLookUps = 0;

  TemporaryDesktop() : savedDataHome_(qgetenv("XDG_DATA_HOME")), savedDataDirs_(qgetenv("XDG_DATA_DIRS")) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path()));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(home_.filePath("none")));
    QDir(home_.path()).mkpath("applications");
  }
  ~TemporaryDesktop() override {
    qputenv("XDG_DATA_HOME", savedDataHome_);
    qputenv("XDG_DATA_DIRS", savedDataDirs_);
  }

  fs::path writeEntry(const std::string& fileName, const std::string& name) {
    const fs::path path = fs::path(home_.path().toStdString()) / "applications" / fileName;
    std::ofstream(path) << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" << name << " %F\n";
    return path;
  }

  std::optional<DesktopApplication> defaultApplication(std::string_view mimeType) override {
    ++defaultLookUps;
    const auto found = defaults.find(std::string(mimeType));
    return found == defaults.end() ? std::nullopt : std::optional(found->second);
  }
  std::optional<DesktopApplication> application(const fs::path& path) override { return xdg_.application(path); }
  std::optional<DesktopApplication> findApplication(std::string_view desktopId) override {
    return xdg_.findApplication(desktopId);
  }
  void open(const std::vector<fs::path>&, const DesktopApplication&) override {}
  void openWithDefault(const fs::path&) override {}
  void reveal(const fs::path&) override {}

 private:
  QTemporaryDir home_;
  QByteArray savedDataHome_;
  QByteArray savedDataDirs_;
  XdgDesktopApplications xdg_;
};

struct Tab {
  MemoryUserDefaults defaults;
  TemporaryDesktop desktop;
  std::optional<IntegrationSettings> view;

  void open() {
    view.emplace(defaults, desktop);
    view->show();
  }
  QString stored() const { return defaults.string(IntegrationSettings::slicerKey).value_or("<absent>"); }
};

TEST(IntegrationSettings, NamesTheDesktopsDefaultSlicerOrNone) {
  Tab tab;
  tab.desktop.defaults["model/3mf"] = DesktopApplication{"Fake Slicer", "/x/fake.desktop", "fake %F", {}};
  tab.open();
  EXPECT_EQ(tab.view->slicerLabel().text(), "Par défaut du système (Fake Slicer)");
  EXPECT_TRUE(tab.view->chooseButton().isVisible());
  EXPECT_FALSE(tab.view->systemDefaultButton().isVisible());

  tab.desktop.defaults.clear();
  tab.view->refresh();
  EXPECT_EQ(tab.view->slicerLabel().text(), "Aucune app n’ouvre les fichiers 3MF");
  EXPECT_EQ(tab.stored(), "<absent>");
}

TEST(IntegrationSettings, LooksUpOnShowAndChangeNotWhilePainting) {
  Tab tab;
  tab.open();
  const int afterShow = tab.desktop.defaultLookUps;
  EXPECT_EQ(afterShow, 1);
  tab.view->repaint();
  tab.view->update();
  QCoreApplication::processEvents();
  EXPECT_EQ(tab.desktop.defaultLookUps, afterShow);
  tab.defaults.setString(IntegrationSettings::slicerKey, "/opt/slicer");
  tab.view->useSystemDefault();
  EXPECT_EQ(tab.desktop.defaultLookUps, afterShow + 1);
}

TEST(IntegrationSettings, AChosenEntryIsStoredAndTheDefaultComesBack) {
  Tab tab;
  tab.desktop.defaults["model/3mf"] = DesktopApplication{"Fake Slicer", "/x/fake.desktop", "fake %F", {}};
  const fs::path entry = tab.desktop.writeEntry("slicer.desktop", "Slicer.app.app");
  tab.open();

  QTest::mouseClick(&tab.view->chooseButton(), Qt::LeftButton);
  QFileDialog* chooser = tab.view->chooser();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->directory().absolutePath(), IntegrationSettings::applicationsFolder);
  chooser->selectFile(QString::fromStdString(entry.string()));
  static_cast<QDialog*>(chooser)->accept();
  EXPECT_EQ(tab.stored(), QString::fromStdString(entry.string()));
  EXPECT_EQ(tab.view->slicerLabel().text(), "Slicer");
  ASSERT_TRUE(tab.view->systemDefaultButton().isVisible());
  EXPECT_EQ(tab.view->systemDefaultButton().text(), "Par défaut du système");

  QTest::mouseClick(&tab.view->systemDefaultButton(), Qt::LeftButton);
  EXPECT_EQ(tab.stored(), "");
  EXPECT_FALSE(tab.view->systemDefaultButton().isVisible());
  EXPECT_EQ(tab.view->slicerLabel().text(), "Par défaut du système (Fake Slicer)");
}

TEST(IntegrationSettings, ACancelledChooserChangesNothing) {
  Tab tab;
  tab.defaults.setString(IntegrationSettings::slicerKey, "/opt/Cura");
  tab.open();
  tab.view->chooseSlicer();
  ASSERT_NE(tab.view->chooser(), nullptr);
  tab.view->chooser()->reject();
  EXPECT_EQ(tab.stored(), "/opt/Cura");
}

TEST(IntegrationSettings, AVanishedSlicerKeepsTheNameOfItsPath) {
  const std::map<QString, QString> table{
      {"/gone/applications/PrusaSlicer.app.desktop", "PrusaSlicer"},
      {"/gone/bin/orca-slicer", "orca-slicer"},
      {"/gone/Bambu.app", "Bambu"},
  };
  for (const auto& [path, name] : table) {
    Tab tab;
    tab.defaults.setString(IntegrationSettings::slicerKey, path);
    tab.open();
    EXPECT_EQ(tab.view->slicerLabel().text(), name);
    EXPECT_TRUE(tab.view->systemDefaultButton().isVisible());
  }
}

TEST(IntegrationSettings, SaysWhetherDruvelIsInstalled) {
  for (const bool installed : {false, true}) {
    Tab tab;
    if (installed) tab.desktop.writeEntry("io.zelto.Druvel.desktop", "Druvel");
    tab.open();
    EXPECT_EQ(tab.view->druvelBadge().level(), installed ? StatusLevel::ok : StatusLevel::info);
    EXPECT_EQ(tab.view->druvelBadge().text(), installed ? "Installé" : "Non installé");
  }
}

TEST(IntegrationSettings, ShowsItsRowsAndNotesInOrder) {
  Tab tab;
  tab.open();
  const QFormLayout& form = tab.view->form();
  ASSERT_EQ(form.rowCount(), 4);
  EXPECT_EQ(qobject_cast<QLabel*>(form.itemAt(0, QFormLayout::LabelRole)->widget())->text(), "Trancheur");
  EXPECT_EQ(form.itemAt(1, QFormLayout::SpanningRole)->widget(), &tab.view->slicerNote());
  EXPECT_EQ(qobject_cast<QLabel*>(form.itemAt(2, QFormLayout::LabelRole)->widget())->text(), "Druvel");
  EXPECT_EQ(form.itemAt(3, QFormLayout::SpanningRole)->widget(), &tab.view->druvelNote());
  EXPECT_EQ(tab.view->slicerNote().text(), "« Trancher » (Ctrl+Maj+T) ouvre la pièce en 3MF dans cette app.");
  EXPECT_EQ(tab.view->druvelNote().text(),
            "La fiche d’export peut ajouter chaque fichier exporté au catalogue de Druvel, avec le gabarit et ses "
            "paramètres dans le 3MF.");
}

}  // namespace zelto::integrationSettingsTests

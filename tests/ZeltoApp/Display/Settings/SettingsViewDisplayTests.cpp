// The settings window as a user meets it: each tab clicked with the mouse, a profile copied,
// renamed, and a received profile imported through the file dialog.

#include <gtest/gtest.h>

#include <fstream>

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "ZeltoApp/Core/SecretStore.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Core/ZeltoFile.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Settings/EngineSettings.hpp"
#include "ZeltoApp/Settings/PrintSettings.hpp"
#include "ZeltoApp/Settings/SettingsView.hpp"
#include "ZeltoApp/Support/RecordingDesktopApplications.hpp"

namespace zelto::settingsViewDisplayTests {

void saveArtefact(const QImage& image, const QString& name) {
  QDir().mkpath(QStringLiteral(ZELTO_ARTIFACTS_FOLDER));
  image.save(QStringLiteral(ZELTO_ARTIFACTS_FOLDER) + "/" + name + ".png");
}

struct Window {
  MemoryUserDefaults defaults;
  InMemorySecretStore secrets;
  testing::RecordingDesktopApplications desktop;
  PrintProfileStore store{defaults};
  EngineSettings engines{defaults, secrets, [](const EngineConfiguration&) { return nullptr; }};
  SettingsView view{store, engines, desktop};

  void clickTab(int index) {
    QTabBar* bar = view.tabs().tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCoreApplication::processEvents();
  }
};

TEST(SettingsViewDisplay, EveryTabsViewIsSixHundredFortyWide) {
  Window window;
  window.view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.view));
  const QStringList names{"general", "printing", "intelligence", "integrations", "about"};
  for (int index = 0; index < names.size(); ++index) {
    window.clickTab(index);
    ASSERT_EQ(window.view.tabs().currentIndex(), index);
    QTest::qWait(50);
    const QImage shot = window.view.grab().toImage();
    EXPECT_EQ(window.view.tabs().grab().width() / shot.devicePixelRatio(), 640) << names[index].toStdString();
    EXPECT_EQ(shot.width() / shot.devicePixelRatio(), 680) << names[index].toStdString();
    saveArtefact(shot, "settings-" + names[index]);
  }
}

TEST(SettingsViewDisplay, AReceivedProfileArrivesThroughTheFileDialog) {
  QTemporaryDir folder;
  const std::string fixture = folder.filePath("received.zeltoprofile").toStdString();
  ZeltoProfileFile{PrintProfileDocument("Atelier", PrintProfile::standard(), std::nullopt, "Zelto 1.0")}.write(fixture);

  Window window;
  window.view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.view));
  window.clickTab(1);
  PrintSettings& tab = window.view.printTab();

  QTest::mouseClick(&tab.newButton(), Qt::LeftButton);
  ASSERT_NE(tab.editor(), nullptr);
  QLineEdit& name = tab.editor()->nameField();
  name.selectAll();
  QTest::keyClicks(&name, "Atelier");
  EXPECT_EQ(window.store.profile(*tab.selection())->name, "Atelier");

  QTest::mouseClick(&tab.importButton(), Qt::LeftButton);
  QFileDialog* dialog = tab.importer();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(fileName, nullptr);
  // Typed whole: keystrokes would open the completer's popup once the folder model fills, and the
  // popup, not the dialog, would take the Return.
  fileName->setText(QString::fromStdString(fixture));
  QTest::keyClick(fileName, Qt::Key_Return);
  QCoreApplication::processEvents();

  ASSERT_EQ(tab.profileList().count(), 3);
  EXPECT_EQ(tab.row(2)->nameLabel().text(), "Atelier (reçu)");
  EXPECT_EQ(tab.profileList().currentRow(), 2);
  QTest::qWait(50);

  const QImage shot = window.view.grab().toImage();
  EXPECT_EQ(shot.width() / shot.devicePixelRatio(), 680);
  saveArtefact(shot, "settings-printing-received");
  // The selected row carries the highlight colour somewhere left of its name.
  const QRect row = tab.profileList().visualItemRect(tab.profileList().item(2));
  const QPoint corner = tab.profileList().viewport()->mapTo(&window.view, row.topLeft());
  const QColor highlight = tab.profileList().palette().color(QPalette::Active, QPalette::Highlight);
  const qreal ratio = shot.devicePixelRatio();
  const QColor pixel = shot.pixelColor(QPoint(corner.x() + 2, corner.y() + row.height() / 2) * ratio);
  EXPECT_LT(std::abs(pixel.hue() - highlight.hue()) + std::abs(pixel.saturation() - highlight.saturation()), 60)
      << pixel.name().toStdString() << " " << highlight.name().toStdString();
}

}  // namespace zelto::settingsViewDisplayTests

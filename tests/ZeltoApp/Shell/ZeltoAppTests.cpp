#include "ZeltoApp/Shell/ZeltoApp.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include "ZeltoApp/Core/AppIdentity.hpp"
#include "ZeltoApp/Support/UnwritableFolder.hpp"

namespace zelto::zeltoAppTests {

TEST(ZeltoAppTests, SharedObjectsAreMadeOnceAndTheLazyOnesAtFirstUse) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ZeltoApp app(folder.filePath("projects.sqlite"));
  EXPECT_EQ(app.startupError(), nullptr);
  ASSERT_NE(app.database(), nullptr);
  EXPECT_NE(app.repository(), nullptr);
  EXPECT_FALSE(app.profileStore().profiles().isEmpty());

  EXPECT_FALSE(app.hasDrawingBoard());
  EXPECT_FALSE(app.hasSpaceMouse());
  DrawingBoard& board = app.drawingBoard();
  EXPECT_EQ(&app.drawingBoard(), &board);
  SixAxisReader& reader = app.spaceMouse();
  EXPECT_EQ(&app.spaceMouse(), &reader);
  EXPECT_FALSE(reader.isStarted());
  EXPECT_TRUE(app.hasDrawingBoard());
  EXPECT_TRUE(app.hasSpaceMouse());
}

TEST(ZeltoAppTests, AProjectStoreThatCannotOpenLeavesTheRestWorking) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // A folder where the database file should be.
  const QString path = folder.filePath("projects.sqlite");
  ASSERT_TRUE(QDir().mkpath(path));
  ZeltoApp app(path);
  ASSERT_NE(app.startupError(), nullptr);
  EXPECT_EQ(app.database(), nullptr);
  EXPECT_EQ(app.repository(), nullptr);
  EXPECT_TRUE(app.startupError()->description().startsWith(QStringLiteral("L’enregistrement a échoué : ")))
      << app.startupError()->description().toStdString();

  // The printer profiles are still editable.
  const qsizetype before = app.profileStore().profiles().size();
  app.profileStore().duplicate();
  EXPECT_EQ(app.profileStore().profiles().size(), before + 1);
}

TEST(ZeltoAppTests, ASettingsFolderThatRefusesWritesIsSaidOnceAndTheRunGoesOn) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString config = QFileInfo(AppIdentity::settingsFilePath()).absolutePath();
  ASSERT_TRUE(QDir().mkpath(config));
  {
    const testing::UnwritableFolder unwritable(config);
    if (!unwritable.held()) GTEST_SKIP() << "no way here to make a folder refuse new files";

    ZeltoApp app(folder.filePath("projects.sqlite"));
    EXPECT_EQ(app.startupError(), nullptr);
    // The printer profiles are written back at every start: that first write is the one said.
    EXPECT_EQ(app.defaults().takeNotices(),
              QStringList({"Vos réglages ne peuvent pas être enregistrés dans " + config +
                           " ; vos changements valent jusqu’à la fermeture de Zelto."}));
    const NamedPrintProfile copy = app.profileStore().duplicate();
    app.profileStore().rename(copy.id, "Atelier");
    EXPECT_EQ(app.profileStore().profile(copy.id)->name, "Atelier");
    EXPECT_EQ(app.profileStore().activeID(), copy.id);
    EXPECT_TRUE(app.defaults().takeNotices().isEmpty());
  }
  // What waited to be written is not left for the next test to find.
  QSettings settings(AppIdentity::settingsFilePath(), QSettings::IniFormat);
  settings.remove("printProfiles");
  settings.sync();
}

}  // namespace zelto::zeltoAppTests

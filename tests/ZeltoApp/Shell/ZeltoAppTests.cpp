#include "ZeltoApp/Shell/ZeltoApp.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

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

}  // namespace zelto::zeltoAppTests

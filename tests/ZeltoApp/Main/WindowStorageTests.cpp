#include "ZeltoApp/Main/WindowStorage.hpp"

#include <gtest/gtest.h>

namespace zelto::windowStorageTests {

TEST(WindowStorageTests, ANewWindowStartsFromTheDefaults) {
  const WindowStorage storage;
  EXPECT_TRUE(storage.showsInspector());
  EXPECT_TRUE(storage.showsSidebar());
  EXPECT_EQ(storage.lastProject(), "");
  EXPECT_TRUE(storage.lastProjectID().isNull());
}

TEST(WindowStorageTests, EachWindowKeepsItsOwnValuesAcrossReopening) {
  const QUuid first = QUuid::createUuid();
  const QUuid project = QUuid::createUuid();
  {
    WindowStorage storage(first);
    storage.setShowsInspector(false);
    storage.setShowsSidebar(false);
    storage.setLastProject(project.toString(QUuid::WithoutBraces));
  }
  const WindowStorage reopened(first);
  EXPECT_FALSE(reopened.showsInspector());
  EXPECT_FALSE(reopened.showsSidebar());
  EXPECT_EQ(reopened.lastProject(), project.toString(QUuid::WithoutBraces).toUpper());
  EXPECT_EQ(reopened.lastProjectID(), project);

  const WindowStorage other;
  EXPECT_TRUE(other.showsSidebar());
  EXPECT_EQ(other.lastProject(), "");
}

TEST(WindowStorageTests, AnUnreadableLastProjectNamesNoProject) {
  WindowStorage storage;
  for (const char* text : {"", "pas un identifiant", "1234"}) {
    SCOPED_TRACE(text);
    storage.setLastProject(QString::fromLatin1(text));
    EXPECT_TRUE(storage.lastProjectID().isNull());
  }
}

}  // namespace zelto::windowStorageTests

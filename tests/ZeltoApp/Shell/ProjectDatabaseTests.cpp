#include <gtest/gtest.h>

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "QtSupport/TestApplication.hpp"
#include "ZeltoApp/Shell/ProjectDatabase.hpp"

namespace zelto::projectDatabaseTests {

TEST(ProjectDatabaseTests, TheStoreLivesInTheApplicationsDataFolder) {
  EXPECT_EQ(ProjectDatabase::defaultPath(), testApplication::homeFolder() + "/.local/share/zelto/projects.sqlite");
}

TEST(ProjectDatabaseTests, OpeningMakesTheSchemaOnceAndKeepsWhatIsStored) {
  QTemporaryDir folder;
  const QString path = folder.filePath("projects.sqlite");
  {
    auto opened = ProjectDatabase::open(path);
    ASSERT_TRUE(std::holds_alternative<ProjectDatabase>(opened));
    QSqlQuery query(std::get<ProjectDatabase>(opened).connection());
    ASSERT_TRUE(query.exec("INSERT INTO projects (id, name, created_at, modified_at) VALUES ('a', 'b', 1, 2)"));
    ASSERT_TRUE(query.exec("PRAGMA journal_mode"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), "wal");
  }
  auto reopened = ProjectDatabase::open(path);
  ASSERT_TRUE(std::holds_alternative<ProjectDatabase>(reopened));
  QSqlQuery query(std::get<ProjectDatabase>(reopened).connection());
  ASSERT_TRUE(query.exec("SELECT COUNT(*) FROM projects"));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toInt(), 1);
}

TEST(ProjectDatabaseTests, AFolderInPlaceOfTheFileIsAPersistenceFailure) {
  QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkdir("projects.sqlite"));
  const auto opened = ProjectDatabase::open(folder.filePath("projects.sqlite"));
  ASSERT_TRUE(std::holds_alternative<AppError>(opened));
  const AppError& error = std::get<AppError>(opened);
  EXPECT_TRUE(error.is<AppError::PersistenceFailure>());
  const QString prefix = "L’enregistrement a échoué : ";
  EXPECT_TRUE(error.description().startsWith(prefix)) << error.description().toStdString();
  EXPECT_GT(error.description().size(), prefix.size()) << "Qt Sql's own text follows";
}

}  // namespace zelto::projectDatabaseTests

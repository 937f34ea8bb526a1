#include <gtest/gtest.h>

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include "QtSupport/TestApplication.hpp"
#include "ZeltoApp/Shell/PersistentProjectRepository.hpp"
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
  EXPECT_EQ(error.description(), prefix + "le fichier de vos projets ne peut pas être ouvert.");
}

// A store written before saves carried a sequence keeps every project, and new saves made within
// one millisecond of them are listed first.
TEST(ProjectDatabaseTests, AnOlderStoreKeepsItsProjects) {
  QTemporaryDir folder;
  const QString path = folder.filePath("projects.sqlite");
  const qint64 instant = 1'780'000'000'000;
  {
    QSqlDatabase older = QSqlDatabase::addDatabase("QSQLITE", "older-store");
    older.setDatabaseName(path);
    ASSERT_TRUE(older.open());
    QSqlQuery query(older);
    ASSERT_TRUE(
        query.exec("CREATE TABLE projects (id TEXT PRIMARY KEY, name TEXT NOT NULL, created_at INTEGER NOT NULL, "
                   "modified_at INTEGER NOT NULL, template_id TEXT, parameters_data BLOB, messages_data BLOB, "
                   "conversation_data BLOB)"));
    ASSERT_TRUE(query.exec("CREATE INDEX projects_modified_at ON projects(modified_at)"));
    query.prepare("INSERT INTO projects (id, name, created_at, modified_at, parameters_data) VALUES (?, ?, ?, ?, ?)");
    query.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
    query.addBindValue("Ancienne");
    query.addBindValue(instant - 60'000);
    query.addBindValue(instant);
    query.addBindValue(QByteArray("{\"largeur\":42}"));
    ASSERT_TRUE(query.exec());
    query.finish();
    older.close();
  }
  QSqlDatabase::removeDatabase("older-store");

  auto opened = ProjectDatabase::open(path);
  ASSERT_TRUE(std::holds_alternative<ProjectDatabase>(opened))
      << std::get<AppError>(opened).description().toStdString();
  PersistentProjectRepository repository(std::get<ProjectDatabase>(opened),
                                         [instant] { return QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC); });
  const auto newer = std::make_shared<ZeltoProject>("Nouvelle");
  repository.save(newer).waitForFinished();
  const auto listed = repository.recent(10).result();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], newer);
  EXPECT_EQ(listed[1]->name(), "Ancienne");
  EXPECT_EQ(listed[1]->parametersData(), QByteArray("{\"largeur\":42}"));
  EXPECT_EQ(listed[1]->modifiedAt(), QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC));
}

}  // namespace zelto::projectDatabaseTests

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include "QtSupport/TestApplication.hpp"
#include "ZeltoApp/Core/PersistentProjectRepository.hpp"
#include "ZeltoApp/Core/ProjectDatabase.hpp"
#include "ZeltoApp/Support/ProjectStoreFiles.hpp"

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
  QSqlQuery query(std::get<ProjectDatabase>(opened).connection());
  ASSERT_TRUE(query.exec("PRAGMA journal_mode"));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toString(), "wal");
}

QString failureText(const std::variant<ProjectDatabase, AppError>& opened) {
  const AppError* error = std::get_if<AppError>(&opened);
  if (!error) return "(opened)";
  EXPECT_TRUE(error->is<AppError::UnreadableDocument>()) << error->what();
  return error->description();
}

TEST(ProjectDatabaseTests, ADamagedStoreIsSaidUnreadableAndKeptByteForByte) {
  QTemporaryDir folder;
  const QString path = folder.filePath("projects.sqlite");
  ASSERT_TRUE(testing::fillProjectStore(path, 150));
  ASSERT_TRUE(testing::damageMiddlePages(path));
  const QByteArray before = testing::fileBytes(path);

  const QString expected = "Impossible de lire vos projets : le fichier " + path +
                           " est abîmé. Il est gardé tel quel et Zelto n’y écrit rien.";
  EXPECT_EQ(failureText(ProjectDatabase::open(path)), expected);
  // The next start finds it as it was.
  EXPECT_EQ(failureText(ProjectDatabase::open(path)), expected);
  EXPECT_EQ(testing::fileBytes(path), before);
}

TEST(ProjectDatabaseTests, ADatabaseOfAnotherProgramIsNeverWritten) {
  QTemporaryDir folder;
  struct Row {
    const char* label;
    QStringList statements;  // none: bytes that are no database
  };
  const Row rows[] = {
      {"other tables", {"CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)", "INSERT INTO notes VALUES (1, 'a')"}},
      {"projects of another shape",
       {"CREATE TABLE projects (id INTEGER PRIMARY KEY, title TEXT)", "INSERT INTO projects VALUES (1, 'b')"}},
      // A database without tables, though a file, is no new store.
      {"no tables", {"PRAGMA user_version=7"}},
      {"no database", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const QString path = folder.filePath(QString(row.label).replace(' ', '-') + ".sqlite");
    if (row.statements.isEmpty()) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray(8192, 'z'));
    } else {
      ASSERT_TRUE(testing::makeDatabase(path, row.statements));
    }
    const QByteArray before = testing::fileBytes(path);

    EXPECT_EQ(failureText(ProjectDatabase::open(path)),
              "Impossible de lire vos projets : le fichier " + path +
                  " n’est pas une base de projets de Zelto. Il est gardé tel quel et Zelto n’y écrit rien.");
    const QByteArray after = testing::fileBytes(path);
    // Neither switched to WAL (bytes 18 and 19) nor written (20, the page count at 28, the writer's
    // version at 96): the file is the one the other program left.
    EXPECT_EQ(after.mid(18, 3), before.mid(18, 3));
    EXPECT_EQ(after.mid(28, 4), before.mid(28, 4));
    EXPECT_EQ(after.mid(96, 4), before.mid(96, 4));
    EXPECT_EQ(after, before);
  }
}

TEST(ProjectDatabaseTests, AStoreFoundDamagedWhileInUseIsNoLongerWritten) {
  QTemporaryDir folder;
  const QString path = folder.filePath("projects.sqlite");
  ASSERT_TRUE(testing::fillProjectStore(path, 150));
  auto opened = ProjectDatabase::open(path);
  ASSERT_TRUE(std::holds_alternative<ProjectDatabase>(opened));
  PersistentProjectRepository repository(std::get<ProjectDatabase>(opened));
  ASSERT_TRUE(testing::damageMiddlePages(path));
  const QByteArray before = testing::fileBytes(path);

  const QString expected = "Impossible de lire vos projets : le fichier " + path +
                           " est abîmé. Il est gardé tel quel et Zelto n’y écrit rien.";
  try {
    repository.recent(200).result();
    ADD_FAILURE() << "the damaged pages were read";
  } catch (const AppError& error) {
    EXPECT_EQ(error.description(), expected);
  }
  try {
    repository.save(std::make_shared<ZeltoProject>("Nouvelle pièce")).waitForFinished();
    ADD_FAILURE() << "the damaged store was written";
  } catch (const AppError& error) {
    EXPECT_EQ(error.description(), expected);
  }
  EXPECT_EQ(testing::fileBytes(path), before);
  EXPECT_EQ(QFileInfo(path + "-wal").size(), 0);
}

// Damage that SQLite reads past without a word until something writes: the store is read in full
// before the first byte may change, and said damaged.
TEST(ProjectDatabaseTests, DamageThatReadsWithoutErrorIsFoundBeforeAnythingIsWritten) {
  for (const testing::HiddenDamage& damage : testing::hiddenDamages()) {
    SCOPED_TRACE(damage.label);
    QTemporaryDir folder;
    const QString path = folder.filePath("projects.sqlite");
    ASSERT_TRUE(damage.make(path));
    const QByteArray before = testing::fileBytes(path);

    EXPECT_EQ(failureText(ProjectDatabase::open(path)),
              "Impossible de lire vos projets : le fichier " + path +
                  " est abîmé. Il est gardé tel quel et Zelto n’y écrit rien.");
    EXPECT_EQ(testing::fileBytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
    EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
    for (const QString& name : testing::earlierProjects) EXPECT_TRUE(before.contains(name.toUtf8()));
  }
}

// The program stopped while it brought an older store to the current layout: the journal beside
// the file puts back what the cut-off change had written, and the change is made again.
TEST(ProjectDatabaseTests, AMigrationCutOffMidwayIsUndoneThenMadeAgain) {
  QTemporaryDir folder;
  const QString original = folder.filePath("original.sqlite");
  const QString path = folder.filePath("projects.sqlite");
  ASSERT_TRUE(testing::makePreviousStore(original));
  {
    // The pages it changes do not fit the cache: they are written to the file before the commit.
    QSqlDatabase migrating = QSqlDatabase::addDatabase("QSQLITE", "cut-off");
    migrating.setDatabaseName(original);
    ASSERT_TRUE(migrating.open());
    QSqlQuery query(migrating);
    for (const char* statement : {"PRAGMA cache_size=1", "BEGIN IMMEDIATE",
                                  "ALTER TABLE projects ADD COLUMN save_sequence INTEGER NOT NULL DEFAULT 0",
                                  "UPDATE projects SET parameters_data = zeroblob(100000)"}) {
      ASSERT_TRUE(query.exec(statement)) << statement;
    }
    // The files as the program left them when it stopped.
    ASSERT_TRUE(QFile::copy(original + "-journal", path + "-journal"));
    ASSERT_TRUE(QFile::copy(original, path));
    ASSERT_TRUE(query.exec("ROLLBACK"));
    migrating.close();
  }
  QSqlDatabase::removeDatabase("cut-off");
  ASSERT_NE(testing::fileBytes(path), testing::fileBytes(original));

  auto opened = ProjectDatabase::open(path);
  ASSERT_TRUE(std::holds_alternative<ProjectDatabase>(opened))
      << std::get<AppError>(opened).description().toStdString();
  EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
  PersistentProjectRepository repository(std::get<ProjectDatabase>(opened));
  QStringList names;
  for (const auto& project : repository.recent(10).result()) {
    names.append(project->name());
    EXPECT_EQ(project->parametersData(), QByteArray(600, '\0'));
  }
  EXPECT_EQ(names, QStringList({"Crochet double", "Étagère murale", "Bac à vis"}));
  QSqlQuery query(std::get<ProjectDatabase>(opened).connection());
  ASSERT_TRUE(query.exec("SELECT COUNT(*) FROM pragma_table_info('projects') WHERE name = 'save_sequence'"));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toInt(), 1);
}

}  // namespace zelto::projectDatabaseTests

#pragma once

#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include "ZeltoApp/Core/PersistentProjectRepository.hpp"
#include "ZeltoApp/Core/ProjectDatabase.hpp"

namespace zelto::testing {

inline QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A project store of the application's own, holding `count` projects of about 600 bytes each, and
// closed again: the file alone is left, over many pages.
inline bool fillProjectStore(const QString& path, int count) {
  auto opened = ProjectDatabase::open(path);
  auto* database = std::get_if<ProjectDatabase>(&opened);
  if (!database) return false;
  QSqlQuery query(database->connection());
  query.prepare(
      "INSERT INTO projects (id, name, created_at, modified_at, parameters_data) VALUES (?, ?, ?, ?, ?)");
  for (int index = 0; index < count; ++index) {
    query.bindValue(0, QUuid::createUuid().toString(QUuid::WithoutBraces));
    query.bindValue(1, QString("Pièce %1").arg(index));
    query.bindValue(2, index);
    query.bindValue(3, index);
    query.bindValue(4, QByteArray(600, char('a' + index % 26)));
    if (!query.exec()) return false;
  }
  return true;
}

// Overwrites the pages of the middle third of the file with a pattern no page holds, as a failing
// disk or an interrupted copy leaves them; the first page, which names the file a database, stays.
inline bool damageMiddlePages(const QString& path) {
  constexpr qint64 pageSize = 4096;
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  const qint64 pages = file.size() / pageSize;
  if (pages < 6) return false;
  for (qint64 page = pages / 3; page < 2 * pages / 3; ++page) {
    if (!file.seek(page * pageSize) || file.write(QByteArray(pageSize, '\xa5')) != pageSize) return false;
  }
  return true;
}

// A SQLite file made with `statements` outside the application (by another program, or by an
// older Zelto), in SQLite's default journal mode: rollback.
inline bool makeDatabase(const QString& path, const QStringList& statements) {
  const QString name = "outside." + QUuid::createUuid().toString(QUuid::WithoutBraces);
  bool done = true;
  {
    QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", name);
    database.setDatabaseName(path);
    done = database.open();
    QSqlQuery query(database);
    for (const QString& statement : statements) done = done && query.exec(statement);
    query.finish();
    database.close();
  }
  QSqlDatabase::removeDatabase(name);
  return done;
}

// Writes `bytes` over the file's bytes from `offset` on.
inline bool overwrite(const QString& path, qint64 offset, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::ReadWrite) && file.seek(offset) && file.write(bytes) == bytes.size();
}

// The names of the projects a damaged store held before its damage.
inline const QStringList earlierProjects = {"Bac à vis", "Étagère murale", "Crochet double"};

// The earlier projects, saved through the application into a new store that is then closed: the
// file is left alone, in write-ahead mode.
inline bool saveEarlierProjects(const QString& path) {
  auto opened = ProjectDatabase::open(path);
  auto* database = std::get_if<ProjectDatabase>(&opened);
  if (!database) return false;
  PersistentProjectRepository repository(*database);
  for (const QString& name : earlierProjects) {
    try {
      repository.save(std::make_shared<ZeltoProject>(name)).waitForFinished();
    } catch (...) {
      return false;
    }
  }
  return true;
}

// The projects table as the application made it before saves carried a sequence, listed through
// an index on `modified_at`.
inline const QString previousProjectsTable =
    "CREATE TABLE projects (id TEXT PRIMARY KEY, name TEXT NOT NULL, created_at INTEGER NOT NULL, "
    "modified_at INTEGER NOT NULL, template_id TEXT, parameters_data BLOB, messages_data BLOB, "
    "conversation_data BLOB)";
inline const QString previousIndex = "CREATE INDEX projects_modified_at ON projects(modified_at)";

// A store of that layout, left in rollback mode, holding the earlier projects (rows 1, 2, 3) and
// its index; `index` makes the index in place of `previousIndex`.
inline bool makePreviousStore(const QString& path, const QStringList& index = {previousIndex}) {
  QStringList statements = {previousProjectsTable};
  for (qsizetype row = 0; row < earlierProjects.size(); ++row) {
    statements.append(QString("INSERT INTO projects (id, name, created_at, modified_at, parameters_data) "
                              "VALUES ('%1', '%2', %3, %3, zeroblob(600))")
                          .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), earlierProjects[row])
                          .arg(1'700'000'000'000 + row));
  }
  return makeDatabase(path, statements + index);
}

// A damaged store that SQLite opens and reads without a word, holding the earlier projects.
struct HiddenDamage {
  const char* label;
  std::function<bool(const QString&)> make;
};

// Each was once taken for a new store or changed before its damage was seen.
inline std::vector<HiddenDamage> hiddenDamages() {
  // The b-tree header of the schema page (after the 100 bytes of the file's header) of an empty
  // table: the file reads as one without tables.
  const QByteArray emptySchemaPage = QByteArray::fromHex("0d00000000100000");
  return {
      {"a schema page that reads as empty",
       [=](const QString& path) { return saveEarlierProjects(path) && overwrite(path, 100, emptySchemaPage); }},
      {"a schema page that reads as empty and a free page with no list",
       [=](const QString& path) {
         return saveEarlierProjects(path) && overwrite(path, 100, emptySchemaPage) &&
                overwrite(path, 36, QByteArray::fromHex("00000001"));
       }},
      {"an older layout with a text encoding out of range",
       [](const QString& path) {
         return makePreviousStore(path) && overwrite(path, 56, "\x0c") && overwrite(path, 59, "\xc8");
       }},
      // The index is made without the first row, then said to hold every row.
      {"an older layout whose index lacks a row",
       [](const QString& path) {
         return makePreviousStore(path, {"CREATE INDEX projects_modified_at ON projects(modified_at) WHERE rowid <> 1",
                                         "PRAGMA writable_schema=ON",
                                         "UPDATE sqlite_master SET sql = '" + previousIndex +
                                             "' WHERE name = 'projects_modified_at'",
                                         "PRAGMA writable_schema=OFF"});
       }},
  };
}

}  // namespace zelto::testing

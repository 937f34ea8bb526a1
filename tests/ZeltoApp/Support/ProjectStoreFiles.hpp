#pragma once

#include <variant>

#include <QByteArray>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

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

// A SQLite file made by another program with `statements`, in SQLite's default journal mode.
inline bool makeForeignDatabase(const QString& path, const QStringList& statements) {
  const QString name = "foreign." + QUuid::createUuid().toString(QUuid::WithoutBraces);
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

}  // namespace zelto::testing

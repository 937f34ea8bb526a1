#include "ZeltoApp/Shell/ProjectDatabase.hpp"

#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include "ZeltoApp/Shell/AppIdentity.hpp"
#include "ZeltoApp/Shell/AppText.hpp"

namespace zelto {

namespace projectDatabaseDetail {

constexpr const char* schema[] = {
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=NORMAL",
    "CREATE TABLE IF NOT EXISTS projects ("
    "id TEXT PRIMARY KEY, name TEXT NOT NULL, created_at INTEGER NOT NULL, modified_at INTEGER NOT NULL, "
    "template_id TEXT, parameters_data BLOB, messages_data BLOB, conversation_data BLOB)",
    "CREATE INDEX IF NOT EXISTS projects_modified_at ON projects(modified_at)",
};

// The columns the application reads and writes; a table without one of them is not its own.
constexpr const char* requiredColumns[] = {"id",          "name",          "created_at",    "modified_at",
                                           "template_id", "parameters_data", "messages_data", "conversation_data"};

// SQLite's primary result codes that say the file is not a sound database.
constexpr int sqliteCorrupt = 11;
constexpr int sqliteNotADatabase = 26;

int primaryCode(const QSqlError& error) {
  bool isNumber = false;
  const int code = error.nativeErrorCode().toInt(&isNumber);
  return isNumber ? code & 0xff : -1;
}

QString kept(const QString& path) { return QDir::toNativeSeparators(path); }

AppError damaged(const QString& path) {
  return AppError::unreadableDocument(appText(
      "Impossible de lire vos projets : le fichier %1 est abîmé. Il est gardé tel quel et Zelto n’y écrit rien.",
      kept(path)));
}

AppError foreign(const QString& path) {
  return AppError::unreadableDocument(
      appText("Impossible de lire vos projets : le fichier %1 n’est pas une base de projets de Zelto. Il est gardé "
              "tel quel et Zelto n’y écrit rien.",
              kept(path)));
}

AppError unreadable(const QString& path, const QSqlError& error) {
  const int code = primaryCode(error);
  if (code == sqliteCorrupt) return damaged(path);
  if (code == sqliteNotADatabase) return foreign(path);
  return AppError::unreadableDocument(
      appText("Impossible de lire vos projets : le fichier %1 ne peut pas être lu. Il est gardé tel quel et Zelto "
              "n’y écrit rien.",
              kept(path)));
}

// Reads an existing file through a connection that cannot write, before anything may write to it:
// a file that is damaged or holds another program's data is left exactly as it is. Nothing when
// the file can be used.
std::optional<AppError> checkBeforeWriting(const QString& path) {
  const QFileInfo file(path);
  // A new file, or an empty one, is a new store; anything but a file fails to open as such.
  if (!file.exists() || !file.isFile() || file.size() == 0) return std::nullopt;
  const QString connectionName = "zelto.projects.check." + QUuid::createUuid().toString(QUuid::WithoutBraces);
  std::optional<AppError> failure;
  {
    QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", connectionName);
    database.setDatabaseName(path);
    database.setConnectOptions("QSQLITE_OPEN_READONLY");
    failure = [&]() -> std::optional<AppError> {
      if (!database.open()) return unreadable(path, database.lastError());
      QSqlQuery query(database);
      query.setForwardOnly(true);
      if (!query.exec("SELECT COUNT(*) FROM sqlite_master") || !query.next()) return unreadable(path, query.lastError());
      if (query.value(0).toLongLong() == 0) return std::nullopt;  // a database without tables yet
      if (!query.exec("SELECT name FROM pragma_table_info('projects')")) return unreadable(path, query.lastError());
      QStringList columns;
      while (query.next()) columns.append(query.value(0).toString());
      if (query.lastError().isValid()) return unreadable(path, query.lastError());
      for (const char* column : requiredColumns) {
        if (!columns.contains(QLatin1String(column))) return foreign(path);
      }
      // Reads every page, so that a damaged one is found before it is written over.
      if (!query.exec("PRAGMA quick_check(1)") || !query.next()) return unreadable(path, query.lastError());
      if (query.value(0).toString() != QLatin1String("ok")) return damaged(path);
      return std::nullopt;
    }();
    database.close();
  }
  QSqlDatabase::removeDatabase(connectionName);
  return failure;
}

}  // namespace projectDatabaseDetail

ProjectDatabase::State::~State() {
  {
    QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    database.close();
  }
  QSqlDatabase::removeDatabase(connectionName);
}

AppError ProjectDatabase::readFailure(const QString& path, const QSqlError& error) {
  return projectDatabaseDetail::unreadable(path, error);
}

bool ProjectDatabase::isDamage(const QSqlError& error) {
  const int code = projectDatabaseDetail::primaryCode(error);
  return code == projectDatabaseDetail::sqliteCorrupt || code == projectDatabaseDetail::sqliteNotADatabase;
}

QString ProjectDatabase::defaultPath() { return AppIdentity::dataFolder() + "/projects.sqlite"; }

std::variant<ProjectDatabase, AppError> ProjectDatabase::open(const QString& path) {
  if (std::optional<AppError> failure = projectDatabaseDetail::checkBeforeWriting(path)) return *failure;
  auto state = std::make_shared<State>();
  state->connectionName = "zelto.projects." + QUuid::createUuid().toString(QUuid::WithoutBraces);
  state->path = path;
  QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", state->connectionName);
  database.setDatabaseName(path);
  if (!database.open()) return AppError::persistenceFailure(database.lastError().text());
  for (const char* statement : projectDatabaseDetail::schema) {
    QSqlQuery query(database);
    if (!query.exec(statement)) return AppError::persistenceFailure(query.lastError().text());
  }
  return ProjectDatabase(std::move(state));
}

}  // namespace zelto

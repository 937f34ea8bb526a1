#include "ZeltoApp/Core/ProjectDatabase.hpp"

#include <optional>

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include "ZeltoApp/Core/AppIdentity.hpp"
#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/FailureCause.hpp"

namespace zelto {

namespace projectDatabaseDetail {

constexpr const char* schema[] = {
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=NORMAL",
    "CREATE TABLE IF NOT EXISTS projects ("
    "id TEXT PRIMARY KEY, name TEXT NOT NULL, created_at INTEGER NOT NULL, modified_at INTEGER NOT NULL, "
    "template_id TEXT, parameters_data BLOB, messages_data BLOB, conversation_data BLOB, "
    "save_sequence INTEGER NOT NULL DEFAULT 0)",
};

// Saves made within one millisecond are told apart by `save_sequence`, which grows with each save.
// A store made before it had the column keeps its projects; they all count as saved before any
// new save of the same millisecond.
constexpr const char* sequenceColumn = "ALTER TABLE projects ADD COLUMN save_sequence INTEGER NOT NULL DEFAULT 0";

constexpr const char* indexes[] = {
    "DROP INDEX IF EXISTS projects_modified_at",
    "CREATE INDEX IF NOT EXISTS projects_recent ON projects(modified_at, save_sequence)",
    "CREATE INDEX IF NOT EXISTS projects_save_sequence ON projects(save_sequence)",
};

// Whether the projects table has the sequence column; nothing when it cannot be told.
std::optional<bool> hasSequenceColumn(QSqlDatabase& database, QSqlError& error) {
  QSqlQuery query(database);
  if (!query.exec("SELECT COUNT(*) FROM pragma_table_info('projects') WHERE name = 'save_sequence'") || !query.next()) {
    error = query.lastError();
    return std::nullopt;
  }
  return query.value(0).toInt() > 0;
}

// Adds the sequence column to a store that lacks it. Another launch may be adding it at the same
// moment: the second look and the change run under the write lock. Gives the failure, if any.
std::optional<QSqlError> addSequenceColumn(QSqlDatabase& database) {
  QSqlError error;
  const std::optional<bool> sequenced = hasSequenceColumn(database, error);
  if (!sequenced) return error;
  if (*sequenced) return std::nullopt;
  QSqlQuery transaction(database);
  if (!transaction.exec("BEGIN IMMEDIATE")) return transaction.lastError();
  const std::optional<bool> present = hasSequenceColumn(database, error);
  QSqlQuery change(database);
  if (present && !*present && !change.exec(sequenceColumn)) error = change.lastError();
  if (!present || error.isValid() || !transaction.exec("COMMIT")) {
    if (!error.isValid()) error = transaction.lastError();
    transaction.exec("ROLLBACK");
    return error;
  }
  return std::nullopt;
}

// The columns the application reads and writes; a table without one of them is not its own.
constexpr const char* requiredColumns[] = {"id",          "name",          "created_at",    "modified_at",
                                           "template_id", "parameters_data", "messages_data", "conversation_data"};

// What a user reads when the file cannot be read as their projects: the cause, and for a damaged
// or foreign file, that it stays as it is.
AppError unreadable(const QString& path, ProjectStoreDamage damage) {
  return AppError::unreadableDocument(
      appText("Impossible de lire vos projets : %1", projectStoreDamageCause(damage, path) + u' ' +
                                                          appText("Il est gardé tel quel et Zelto n’y écrit rien.")));
}

AppError unreadable(const QString& path, const QSqlError& error) {
  if (const std::optional<ProjectStoreDamage> damage = projectStoreDamage(error)) return unreadable(path, *damage);
  return AppError::unreadableDocument(
      appText("Impossible de lire vos projets : %1", projectStoreFailureCause(error, path)));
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
        if (!columns.contains(QLatin1String(column))) return unreadable(path, ProjectStoreDamage::foreign);
      }
      // Reads every page, so that a damaged one is found before it is written over.
      if (!query.exec("PRAGMA quick_check(1)") || !query.next()) return unreadable(path, query.lastError());
      if (query.value(0).toString() != QLatin1String("ok")) return unreadable(path, ProjectStoreDamage::damaged);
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

bool ProjectDatabase::isDamage(const QSqlError& error) { return projectStoreDamage(error).has_value(); }

QString ProjectDatabase::defaultPath() { return AppIdentity::dataFolder() + "/projects.sqlite"; }

std::variant<ProjectDatabase, AppError> ProjectDatabase::open(const QString& path) {
  if (std::optional<AppError> failure = projectDatabaseDetail::checkBeforeWriting(path)) return *failure;
  auto state = std::make_shared<State>();
  state->connectionName = "zelto.projects." + QUuid::createUuid().toString(QUuid::WithoutBraces);
  state->path = path;
  QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", state->connectionName);
  database.setDatabaseName(path);
  if (!database.open()) return AppError::persistenceFailure(projectStoreFailureCause(database.lastError(), path));
  for (const char* statement : projectDatabaseDetail::schema) {
    QSqlQuery query(database);
    if (!query.exec(statement)) return AppError::persistenceFailure(projectStoreFailureCause(query.lastError(), path));
  }
  if (const std::optional<QSqlError> error = projectDatabaseDetail::addSequenceColumn(database)) {
    return AppError::persistenceFailure(projectStoreFailureCause(*error, path));
  }
  for (const char* statement : projectDatabaseDetail::indexes) {
    QSqlQuery query(database);
    if (!query.exec(statement)) return AppError::persistenceFailure(projectStoreFailureCause(query.lastError(), path));
  }
  return ProjectDatabase(std::move(state));
}

}  // namespace zelto

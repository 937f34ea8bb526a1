#include "ZeltoApp/Shell/ProjectDatabase.hpp"

#include <optional>

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "ZeltoApp/Shell/AppIdentity.hpp"
#include "ZeltoApp/Shell/FailureCause.hpp"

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

}  // namespace projectDatabaseDetail

ProjectDatabase::State::~State() {
  {
    QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    database.close();
  }
  QSqlDatabase::removeDatabase(connectionName);
}

QString ProjectDatabase::defaultPath() { return AppIdentity::dataFolder() + "/projects.sqlite"; }

std::variant<ProjectDatabase, AppError> ProjectDatabase::open(const QString& path) {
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

#include "ZeltoApp/Shell/ProjectDatabase.hpp"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "ZeltoApp/Shell/AppIdentity.hpp"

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
  if (!database.open()) return AppError::persistenceFailure(database.lastError().text());
  for (const char* statement : projectDatabaseDetail::schema) {
    QSqlQuery query(database);
    if (!query.exec(statement)) return AppError::persistenceFailure(query.lastError().text());
  }
  return ProjectDatabase(std::move(state));
}

}  // namespace zelto

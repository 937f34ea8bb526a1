#pragma once

#include <memory>
#include <variant>

#include <QSqlDatabase>
#include <QString>

#include "ZeltoApp/Shell/AppError.hpp"

namespace zelto {

// The SQLite file of the user's projects, opened through one named Qt Sql connection on the main
// thread. The connection closes and is removed with the last copy of the value that opened it.
class ProjectDatabase {
 public:
  // `dataFolder()/projects.sqlite`.
  static QString defaultPath();

  // Opens (or creates) the database and its schema; a failure is a persistenceFailure in French
  // words (`projectStoreFailureCause`), for the start-up to show.
  static std::variant<ProjectDatabase, AppError> open(const QString& path);

  QSqlDatabase connection() const { return QSqlDatabase::database(state_->connectionName, false); }
  const QString& path() const { return state_->path; }

 private:
  struct State {
    QString connectionName;
    QString path;
    ~State();
  };
  explicit ProjectDatabase(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
};

}  // namespace zelto

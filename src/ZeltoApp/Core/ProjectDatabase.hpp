#pragma once

#include <memory>
#include <variant>

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include "ZeltoApp/Core/AppError.hpp"

namespace zelto {

// The SQLite file of the user's projects, opened through one named Qt Sql connection on the main
// thread. The connection closes and is removed with the last copy of the value that opened it.
class ProjectDatabase {
 public:
  // `dataFolder()/projects.sqlite`.
  static QString defaultPath();

  // Opens the database, or creates it when the file is missing or empty, and brings a store of the
  // previous layout to the current one. An existing file is first read in full through a
  // connection that cannot write (its header, its schema, every page, and before a migration every
  // index against its table): when it is damaged, holds another program's data or no tables, or
  // cannot be read, it is left exactly as it is (never switched to WAL, nothing created in it) and
  // the failure says so in words of reading (`readFailure`). A migration runs in one transaction in
  // the file's own journal mode; the switch to WAL follows it. A later failure is a
  // persistenceFailure in French words (`projectStoreFailureCause`), or a read failure when it
  // found damage. Either is for the start-up to show.
  static std::variant<ProjectDatabase, AppError> open(const QString& path);

  // "Impossible de lire vos projets : …" for a read of the file at `path` that failed with `error`;
  // for a damaged or foreign file, it adds that the file is kept as it is.
  static AppError readFailure(const QString& path, const QSqlError& error);
  // Whether `error` says that the file is damaged or is no database.
  static bool isDamage(const QSqlError& error);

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

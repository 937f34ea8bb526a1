#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QSqlError>

#include "ZeltoApp/Core/ProjectDatabase.hpp"
#include "ZeltoApp/Core/ProjectRepository.hpp"

namespace zelto {

// The projects of the SQLite store. A record already loaded, or saved, is returned as the same
// object for as long as someone holds it, so every window sees one project. Main thread only.
class PersistentProjectRepository : public ProjectRepository {
 public:
  // `now` gives the instant of each save, the current time unless a test fixes it.
  explicit PersistentProjectRepository(ProjectDatabase database,
                                       std::function<QDateTime()> now = &QDateTime::currentDateTimeUtc)
      : database_(std::move(database)), now_(std::move(now)) {}

  // Newest first: by `modifiedAt`, then, for saves within one millisecond, the last saved first.
  QFuture<std::vector<std::shared_ptr<ZeltoProject>>> recent(int limit) override;
  // Writes the whole record in one transaction, with a save sequence above every stored one; on
  // failure nothing is written and the new `modifiedAt` stays on the record in memory. Once a read
  // or a write has found the file damaged, nothing is written to it any more: every save fails with
  // that read failure.
  QFuture<void> save(const std::shared_ptr<ZeltoProject>& project) override;

 private:
  std::vector<std::shared_ptr<ZeltoProject>> fetchRecent(int limit);
  void write(const ZeltoProject& project);
  AppError readFailure(const QSqlError& error);
  AppError writeFailure(const QSqlError& error);

  ProjectDatabase database_;
  std::function<QDateTime()> now_;
  std::map<QUuid, std::weak_ptr<ZeltoProject>> loaded_;
  std::optional<AppError> damage_;
};

}  // namespace zelto

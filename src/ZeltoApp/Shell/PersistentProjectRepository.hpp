#pragma once

#include <map>
#include <memory>
#include <optional>

#include "ZeltoApp/Shell/ProjectDatabase.hpp"
#include "ZeltoApp/Shell/ProjectRepository.hpp"

namespace zelto {

// The projects of the SQLite store. A record already loaded, or saved, is returned as the same
// object for as long as someone holds it, so every window sees one project. Main thread only.
class PersistentProjectRepository : public ProjectRepository {
 public:
  explicit PersistentProjectRepository(ProjectDatabase database) : database_(std::move(database)) {}

  QFuture<std::vector<std::shared_ptr<ZeltoProject>>> recent(int limit) override;
  // Writes the whole record in one transaction; on failure nothing is written and the new
  // `modifiedAt` stays on the record in memory. Once a read has found the file damaged, nothing is
  // written to it any more: every save fails with that read failure.
  QFuture<void> save(const std::shared_ptr<ZeltoProject>& project) override;

 private:
  std::vector<std::shared_ptr<ZeltoProject>> fetchRecent(int limit);
  void write(const ZeltoProject& project);
  AppError readFailure(const QSqlError& error);

  ProjectDatabase database_;
  std::map<QUuid, std::weak_ptr<ZeltoProject>> loaded_;
  std::optional<AppError> damage_;
};

}  // namespace zelto

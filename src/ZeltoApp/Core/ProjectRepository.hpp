#pragma once

#include <memory>
#include <vector>

#include <QFuture>

#include "ZeltoApp/Core/ZeltoProject.hpp"

namespace zelto {

// Where projects are kept. Both operations run on the main thread and return a finished future;
// a failure is an AppError.
class ProjectRepository {
 public:
  virtual ~ProjectRepository() = default;

  // At most `limit` projects, the most recently saved first; a negative limit gives none.
  virtual QFuture<std::vector<std::shared_ptr<ZeltoProject>>> recent(int limit) = 0;
  // Stamps the project's `modifiedAt` with now and stores it; a project saved again stays one.
  virtual QFuture<void> save(const std::shared_ptr<ZeltoProject>& project) = 0;
};

}  // namespace zelto

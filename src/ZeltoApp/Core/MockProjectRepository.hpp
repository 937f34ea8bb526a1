#pragma once

#include <optional>

#include "ZeltoApp/Core/AppError.hpp"
#include "ZeltoApp/Core/ProjectRepository.hpp"

namespace zelto {

// An in-memory repository with the persistent one's contract, for tests and previews: `projects`
// in the order they were added, and a `failure` that every operation reports while it is set.
class MockProjectRepository : public ProjectRepository {
 public:
  std::vector<std::shared_ptr<ZeltoProject>> projects;
  std::optional<AppError> failure;

  QFuture<std::vector<std::shared_ptr<ZeltoProject>>> recent(int limit) override;
  // A refused save leaves the record untouched.
  QFuture<void> save(const std::shared_ptr<ZeltoProject>& project) override;
};

}  // namespace zelto

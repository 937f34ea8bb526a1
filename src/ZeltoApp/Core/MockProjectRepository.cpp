#include "ZeltoApp/Core/MockProjectRepository.hpp"

#include <algorithm>

namespace zelto {

QFuture<std::vector<std::shared_ptr<ZeltoProject>>> MockProjectRepository::recent(int limit) {
  if (failure) return QtFuture::makeExceptionalFuture<std::vector<std::shared_ptr<ZeltoProject>>>(*failure);
  std::vector<std::shared_ptr<ZeltoProject>> sorted = projects;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a->modifiedAt() > b->modifiedAt(); });
  sorted.resize(std::min(sorted.size(), static_cast<std::size_t>(std::max(limit, 0))));
  return QtFuture::makeReadyFuture(std::move(sorted));
}

QFuture<void> MockProjectRepository::save(const std::shared_ptr<ZeltoProject>& project) {
  if (failure) return QtFuture::makeExceptionalFuture<void>(*failure);
  project->setModifiedAt(QDateTime::currentDateTimeUtc());
  const bool known =
      std::any_of(projects.begin(), projects.end(), [&](const auto& other) { return other->id() == project->id(); });
  if (!known) projects.push_back(project);
  return QtFuture::makeReadyFuture();
}

}  // namespace zelto

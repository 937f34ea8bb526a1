#include "ZeltoApp/Outlines/OutlineRecipeTrial.hpp"

#include <utility>

#include <QtConcurrent/QtConcurrentRun>

#include "ZeltoApp/Outlines/OutlineRecipe.hpp"

namespace zelto {

OutlineRecipeTrial::OutlineRecipeTrial(QObject* parent) : QObject(parent) {}

OutlineRecipeTrial::~OutlineRecipeTrial() = default;

void OutlineRecipeTrial::start(Recipe recipe, Completion completion) {
  if (watcher_) {
    // The older trial finishes on its own; nobody hears of it.
    watcher_->disconnect(this);
    watcher_->deleteLater();
  }
  completion_ = std::move(completion);
  watcher_ = new QFutureWatcher<Outcome>(this);
  connect(watcher_, &QFutureWatcherBase::finished, this, &OutlineRecipeTrial::finish);
  watcher_->setFuture(QtConcurrent::run([recipe = std::move(recipe)]() mutable {
    const bool builds = OutlineRecipe::builds(recipe);
    return Outcome{std::move(recipe), builds};
  }));
  if (!running_) {
    running_ = true;
    emit runningChanged();
  }
}

void OutlineRecipeTrial::finish() {
  const Outcome outcome = watcher_->result();
  watcher_->deleteLater();
  watcher_ = nullptr;
  running_ = false;
  emit runningChanged();
  Completion completion = std::move(completion_);
  completion_ = nullptr;
  if (completion) completion(outcome.recipe, outcome.builds);
}

}  // namespace zelto

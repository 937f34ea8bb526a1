#pragma once

#include <functional>

#include <QFutureWatcher>
#include <QObject>

#include "ZeltoTemplates/Recipes/Recipe.hpp"

namespace zelto {

// The trial build of an outline recipe, run away from the main thread so that a detailed outline
// does not freeze its sheet. The outcome comes back on the main thread, and never once this object
// is gone or a newer trial started.
class OutlineRecipeTrial : public QObject {
  Q_OBJECT

 public:
  using Completion = std::function<void(const Recipe& recipe, bool builds)>;

  explicit OutlineRecipeTrial(QObject* parent = nullptr);
  ~OutlineRecipeTrial() override;

  void start(Recipe recipe, Completion completion);
  bool isRunning() const { return running_; }

 signals:
  void runningChanged();

 private:
  struct Outcome {
    Recipe recipe;
    bool builds = false;
  };

  void finish();

  QFutureWatcher<Outcome>* watcher_ = nullptr;
  Completion completion_;
  bool running_ = false;
};

}  // namespace zelto

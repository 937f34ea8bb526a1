#pragma once

#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

#include <QCoreApplication>
#include <QPromise>
#include <QUuid>

#include "ZeltoApp/Core/GenerationError.hpp"
#include "ZeltoApp/Core/ModelGenerating.hpp"

namespace zelto {

// A model generator that records its requests and finishes each one only when the test says so,
// oldest first; the results reach their callers once posted events are delivered.
class FakeModelGenerator final : public ModelGenerating {
 public:
  QFuture<GeneratedModel> generate(const GenerationRequest& request) const override {
    requests.push_back(request);
    auto promise = std::make_shared<QPromise<GeneratedModel>>();
    promise->start();
    pending.push_back(promise);
    return promise->future();
  }

  // A model whose bounds span `width` along X; a new id each time.
  static GeneratedModel model(double width) {
    GeneratedModel model;
    model.id = QUuid::createUuid();
    model.bounds = BoundingBox{Vector3D{0, 0, 0}, Vector3D{width, 10, 5}};
    model.volume = CubicMillimeters(width * 50);
    return model;
  }

  void succeedOldest(GeneratedModel model) {
    finishOldest(std::move(model));
    deliver();
  }

  // Finishes the oldest run; its notice stays among the posted events.
  void finishOldest(GeneratedModel model) {
    std::shared_ptr<QPromise<GeneratedModel>> promise = takeOldest();
    promise->addResult(std::move(model));
    promise->finish();
  }

  void failOldest(const GenerationError& error) {
    std::shared_ptr<QPromise<GeneratedModel>> promise = takeOldest();
    promise->setException(error);
    promise->finish();
    deliver();
  }

  static void deliver() { QCoreApplication::sendPostedEvents(); }

  mutable std::vector<GenerationRequest> requests;
  mutable std::deque<std::shared_ptr<QPromise<GeneratedModel>>> pending;

 private:
  std::shared_ptr<QPromise<GeneratedModel>> takeOldest() {
    if (pending.empty()) throw std::logic_error("no generation is running");
    std::shared_ptr<QPromise<GeneratedModel>> promise = pending.front();
    pending.pop_front();
    return promise;
  }
};

}  // namespace zelto

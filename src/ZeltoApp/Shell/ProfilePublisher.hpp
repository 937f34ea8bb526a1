#pragma once

#include <functional>
#include <optional>

#include <QObject>

#include "ZeltoTemplates/Model/PrintProfile.hpp"

namespace zelto {

class PrintProfileStore;

// Keeps the shared "profile.json" on the printer settings of the active profile for one main
// window: written when the window is first shown, then whenever those settings change value
// (another profile chosen, or the active one edited). Settings equal to the last ones written
// write nothing. Main thread only.
class ProfilePublisher : public QObject {
  Q_OBJECT

 public:
  using Publish = std::function<void(const PrintProfile&)>;

  // Without `publish`, the settings go to the shared folder of the application group.
  explicit ProfilePublisher(PrintProfileStore& store, Publish publish = {}, QObject* parent = nullptr);

  // Publishes now and follows the store from then on; later calls do nothing.
  void start();
  bool isStarted() const { return started_; }

 private:
  void publishIfChanged();

  PrintProfileStore& store_;
  Publish publish_;
  std::optional<PrintProfile> published_;
  bool started_ = false;
};

}  // namespace zelto

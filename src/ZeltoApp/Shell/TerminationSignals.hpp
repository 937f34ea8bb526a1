#pragma once

#include <functional>

#include <QObject>

class QSocketNotifier;

namespace zelto {

// Turns SIGTERM and SIGINT into a call on the main thread, so that the application quits as from
// its menu (the open windows are remembered) instead of dying. The signal handler only writes a
// byte to a pipe; everything else happens in the event loop. One at a time per process; the
// previous handlers come back when it is destroyed.
class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  explicit TerminationSignals(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
  ~TerminationSignals() override;

  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Whether the handlers are in place (a pipe could be made).
  bool isActive() const { return notifier_ != nullptr; }

 private:
  void readSignals();

  std::function<void(int)> onSignal_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace zelto

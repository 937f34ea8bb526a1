#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <QObject>

namespace zelto {

class SixAxisReader;

// Reads 3D mice through hidapi on a thread of its own and hands what it reads to the reader on the
// main thread. Multi-axis controllers (generic desktop page, usage 8) are looked for every two
// seconds, since hidapi reports no plugging; each one's input reports are decoded with its report
// descriptor, read from sysfs. A device that cannot be opened (no permission) counts as absent.
class HidapiBackend : public QObject {
  Q_OBJECT

 public:
  static constexpr int enumerationIntervalMilliseconds = 2000;

  explicit HidapiBackend(SixAxisReader& reader);
  ~HidapiBackend() override;

  HidapiBackend(const HidapiBackend&) = delete;
  HidapiBackend& operator=(const HidapiBackend&) = delete;

 private:
  void run();
  // Waits up to `milliseconds`; false once the back end is stopping.
  bool pause(int milliseconds);

  SixAxisReader& reader_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::atomic<bool> stopping_{false};
  std::thread worker_;
};

}  // namespace zelto

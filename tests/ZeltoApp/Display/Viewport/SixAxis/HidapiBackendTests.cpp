#include <fcntl.h>
#include <linux/uhid.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QThread>

#include "ZeltoApp/Support/SixAxisDescriptor.hpp"
#include "ZeltoApp/Viewport/SixAxis/SixAxisReader.hpp"
#include "ZeltoApp/Viewport/ViewportCamera.hpp"

namespace zelto::hidapiBackendTests {

// A 3D mouse made by the kernel's user-level HID driver: it appears as a hidraw node as a plugged
// device would, and goes away when destroyed.
class VirtualSixAxisDevice {
 public:
  VirtualSixAxisDevice() : fd_(::open("/dev/uhid", O_RDWR | O_CLOEXEC)), openError_(errno) {}
  ~VirtualSixAxisDevice() {
    if (fd_ >= 0) {
      unplug();
      ::close(fd_);
    }
  }
  VirtualSixAxisDevice(const VirtualSixAxisDevice&) = delete;
  VirtualSixAxisDevice& operator=(const VirtualSixAxisDevice&) = delete;

  static constexpr const char* name = "Zelto test six-axis controller";

  bool isAvailable() const { return fd_ >= 0; }
  const char* openError() const { return std::strerror(openError_); }

  bool plug() {
    uhid_event event{};
    event.type = UHID_CREATE2;
    std::strncpy(reinterpret_cast<char*>(event.u.create2.name), name, sizeof event.u.create2.name - 1);
    const std::vector<std::uint8_t> descriptor = testing::sixAxisDescriptor();
    std::memcpy(event.u.create2.rd_data, descriptor.data(), descriptor.size());
    event.u.create2.rd_size = static_cast<std::uint16_t>(descriptor.size());
    event.u.create2.bus = 0x03;  // USB
    event.u.create2.vendor = 0x1209;
    event.u.create2.product = 0x0001;
    plugged_ = write(event);
    return plugged_;
  }

  bool send(const std::vector<std::uint8_t>& report) {
    uhid_event event{};
    event.type = UHID_INPUT2;
    std::memcpy(event.u.input2.data, report.data(), report.size());
    event.u.input2.size = static_cast<std::uint16_t>(report.size());
    return write(event);
  }

  void unplug() {
    if (plugged_) {
      uhid_event event{};
      event.type = UHID_DESTROY;
      write(event);
      plugged_ = false;
    }
  }

 private:
  bool write(const uhid_event& event) {
    return ::write(fd_, &event, sizeof event) == static_cast<ssize_t>(sizeof event);
  }

  int fd_;
  int openError_;
  bool plugged_ = false;
};

// The hidraw node the kernel made for the virtual device, found by its name; empty until it exists.
std::string hidrawNode(const std::string& name) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/hidraw", error)) {
    std::ifstream uevent(entry.path() / "device" / "uevent");
    std::string line;
    while (std::getline(uevent, line)) {
      if (line == "HID_NAME=" + name) {
        return "/dev/" + entry.path().filename().string();
      }
    }
  }
  return {};
}

// Runs the main thread's events until `condition` holds or the time is up.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  return true;
}

TEST(HidapiBackendTests, APluggedDeviceIsMatchedMovesTheCameraAndUnpluggingRestsTheAxes) {
  VirtualSixAxisDevice device;
  if (!device.isAvailable()) {
    GTEST_SKIP() << "/dev/uhid cannot be opened here (" << device.openError() << "): no virtual HID device can be made";
  }
  SixAxisReader reader;
  reader.start();
  ASSERT_TRUE(device.plug());
  const auto plugged = std::chrono::steady_clock::now();
  std::string node;
  ASSERT_TRUE(waitFor([&] { return !(node = hidrawNode(VirtualSixAxisDevice::name)).empty(); },
                      std::chrono::milliseconds(1000)));
  if (const int fd = ::open(node.c_str(), O_RDONLY | O_CLOEXEC); fd < 0) {
    GTEST_SKIP() << node << " cannot be opened here (" << std::strerror(errno) << "): the reader could not read it";
  } else {
    ::close(fd);
  }
  // Devices are looked for every two seconds; a little more covers the node's own set-up.
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - plugged);
  ASSERT_TRUE(waitFor([&] { return reader.isConnected(); }, std::chrono::milliseconds(2500) - elapsed));

  ViewportCamera camera;
  // Pulling the puck up (translation y) zooms out.
  ASSERT_TRUE(waitFor(
      [&] {
        device.send(testing::sixAxisReport(1, 0, 350, 0));
        return reader.axes().translation.y == 1.0f;
      },
      std::chrono::milliseconds(1000)));
  camera.apply(reader.axes(), 0.016f, 1);
  EXPECT_NEAR(camera.zoom(), 0.98413f, 1e-5f);

  ASSERT_TRUE(device.send(std::vector<std::uint8_t>{3, 0x01, 0x00}));
  ASSERT_TRUE(device.send(std::vector<std::uint8_t>{3, 0x00, 0x00}));
  EXPECT_TRUE(waitFor([&] { return reader.buttonPresses() == 1; }, std::chrono::milliseconds(1000)));

  device.send(testing::sixAxisReport(2, 0, 0, 175));
  EXPECT_TRUE(waitFor([&] { return reader.axes().rotation.z > 0.4f; }, std::chrono::milliseconds(1000)));
  device.unplug();
  ASSERT_TRUE(waitFor([&] { return !reader.isConnected(); }, std::chrono::milliseconds(2500)));
  EXPECT_TRUE(reader.axes().isZero());
}

}  // namespace zelto::hidapiBackendTests

#include "ZeltoApp/Viewport/SixAxis/HidapiBackend.hpp"

#include <hidapi.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QMetaObject>

#include "ZeltoApp/Viewport/SixAxis/HidReportParser.hpp"
#include "ZeltoApp/Viewport/SixAxis/SixAxisReader.hpp"

namespace zelto {
namespace {

constexpr unsigned short hidGenericDesktopPage = 1;
constexpr unsigned short hidMultiAxisController = 8;
constexpr int hidReadTimeoutMilliseconds = 8;
constexpr int hidIdleMilliseconds = 100;

struct OpenSixAxisDevice {
  hid_device* handle = nullptr;
  HidReportParser parser;
  // Buttons are passed on when they change, as presses and releases.
  std::map<int, long long> buttons;
};

// The descriptor of a hidraw device node such as "/dev/hidraw3", from sysfs; none for a path that
// is not a hidraw node.
std::optional<std::vector<std::uint8_t>> hidrawReportDescriptor(const std::string& path) {
  const std::string prefix = "/dev/hidraw";
  if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0 || path.size() > prefix.size() + 6) {
    return std::nullopt;
  }
  for (std::size_t i = prefix.size(); i < path.size(); ++i) {
    if (path[i] < '0' || path[i] > '9') {
      return std::nullopt;
    }
  }
  std::ifstream file("/sys/class/hidraw/" + path.substr(5) + "/device/report_descriptor", std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(HidReportParser::maximumDescriptorSize + 1);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  return bytes;
}

// The paths of the multi-axis controllers present now.
std::set<std::string> presentSixAxisDevices() {
  std::set<std::string> paths;
  hid_device_info* devices = hid_enumerate(0, 0);
  for (hid_device_info* device = devices; device != nullptr; device = device->next) {
    if (device->usage_page == hidGenericDesktopPage && device->usage == hidMultiAxisController &&
        device->path != nullptr) {
      paths.insert(device->path);
    }
  }
  hid_free_enumeration(devices);
  return paths;
}

}  // namespace

HidapiBackend::HidapiBackend(SixAxisReader& reader) : reader_(reader), worker_([this] { run(); }) {}

HidapiBackend::~HidapiBackend() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

bool HidapiBackend::pause(int milliseconds) {
  std::unique_lock lock(mutex_);
  return !wake_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stopping_.load(); });
}

void HidapiBackend::run() {
  if (hid_init() != 0) {
    return;
  }
  SixAxisReader* reader = &reader_;
  const auto post = [reader](auto work) { QMetaObject::invokeMethod(reader, work, Qt::QueuedConnection); };
  std::map<std::string, OpenSixAxisDevice> open;
  const auto close = [&](std::map<std::string, OpenSixAxisDevice>::iterator device) {
    hid_close(device->second.handle);
    open.erase(device);
    post([reader] { reader->deviceRemoved(); });
  };
  auto nextEnumeration = std::chrono::steady_clock::now();

  while (!stopping_) {
    if (std::chrono::steady_clock::now() >= nextEnumeration) {
      nextEnumeration = std::chrono::steady_clock::now() + std::chrono::milliseconds(enumerationIntervalMilliseconds);
      const std::set<std::string> present = presentSixAxisDevices();
      for (auto device = open.begin(); device != open.end();) {
        auto next = std::next(device);
        if (!present.contains(device->first)) {
          close(device);
        }
        device = next;
      }
      for (const std::string& path : present) {
        if (open.contains(path)) {
          continue;
        }
        const std::optional<std::vector<std::uint8_t>> descriptor = hidrawReportDescriptor(path);
        std::optional<HidReportParser> parser;
        if (descriptor) {
          parser = HidReportParser::parse(*descriptor);
        }
        hid_device* handle = parser ? hid_open_path(path.c_str()) : nullptr;
        if (handle == nullptr) {
          continue;
        }
        open.emplace(path, OpenSixAxisDevice{handle, std::move(*parser), {}});
        post([reader] { reader->deviceMatched(); });
      }
    }
    if (open.empty()) {
      if (!pause(hidIdleMilliseconds)) {
        break;
      }
      continue;
    }
    for (auto device = open.begin(); device != open.end();) {
      auto next = std::next(device);
      std::uint8_t report[256];
      const int length = hid_read_timeout(device->second.handle, report, sizeof report, hidReadTimeoutMilliseconds);
      if (length < 0) {
        close(device);
      } else if (length > 0) {
        std::vector<HidInputEvent> events =
            device->second.parser.decode(std::span<const std::uint8_t>(report, static_cast<std::size_t>(length)));
        std::erase_if(events, [&](const HidInputEvent& event) {
          if (event.usagePage != SixAxisReader::buttonUsagePage) {
            return false;
          }
          long long& last = device->second.buttons[event.usage];
          const bool unchanged = last == event.value;
          last = event.value;
          return unchanged;
        });
        if (!events.empty()) {
          post([reader, events = std::move(events)] {
            for (const HidInputEvent& event : events) {
              reader->handleInput(event.usagePage, event.usage, event.value, event.logicalMaximum);
            }
          });
        }
      }
      device = next;
    }
  }
  for (auto& [path, device] : open) {
    hid_close(device.handle);
  }
  hid_exit();
}

}  // namespace zelto

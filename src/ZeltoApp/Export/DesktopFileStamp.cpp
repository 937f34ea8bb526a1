#include "ZeltoApp/Export/DesktopFileStamp.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>

namespace zelto {

namespace {

constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;

std::int64_t nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * nanosecondsPerSecond + time.tv_nsec;
}

}  // namespace

DesktopFileStamp::DesktopFileStamp(std::chrono::milliseconds racyMargin) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  freshSince_ = nanoseconds(now) - std::chrono::duration_cast<std::chrono::nanoseconds>(racyMargin).count();
}

DesktopFileStamp::State DesktopFileStamp::stateOf(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return {true,
          static_cast<std::uint64_t>(status.st_dev),
          static_cast<std::uint64_t>(status.st_ino),
          static_cast<std::uint32_t>(status.st_mode),
          static_cast<std::int64_t>(status.st_size),
          nanoseconds(status.st_mtim),
          nanoseconds(status.st_ctim)};
}

void DesktopFileStamp::note(const std::filesystem::path& path) {
  if (paths_.contains(path)) return;
  const State state = stateOf(path);
  if (state.exists && std::max(state.modified, state.changed) >= freshSince_) racy_ = true;
  paths_.emplace(path, state);
}

bool DesktopFileStamp::isCurrent() const {
  if (racy_) return false;
  return std::all_of(paths_.begin(), paths_.end(),
                     [](const auto& noted) { return stateOf(noted.first) == noted.second; });
}

}  // namespace zelto

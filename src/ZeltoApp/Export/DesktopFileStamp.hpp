#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>

namespace zelto {

// The state of the files and folders a look-up in the desktop's files read, so that its answer can
// be kept until one of them changes: for each path whether it exists, its device, inode, type,
// size, and modification and change times. A folder's times change when an entry is added,
// removed or renamed in it.
//
// File times move in clock ticks, so a change made in the tick of the reading would not show: a
// path changed less than `racyMargin` before the stamp was started makes it stale at once, and the
// look-up is made again next time.
class DesktopFileStamp {
 public:
  static constexpr std::chrono::milliseconds defaultRacyMargin{2000};

  explicit DesktopFileStamp(std::chrono::milliseconds racyMargin = defaultRacyMargin);

  // Notes the path's state now, before it is read; a path already noted keeps its first state.
  void note(const std::filesystem::path& path);
  // Every noted path is still as it was noted, and none was too fresh to tell.
  bool isCurrent() const;

  std::size_t size() const { return paths_.size(); }

 private:
  struct State {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t mode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since the epoch
    std::int64_t changed = 0;

    friend bool operator==(const State&, const State&) = default;
  };
  static State stateOf(const std::filesystem::path& path);

  std::int64_t freshSince_;  // nanoseconds since the epoch
  bool racy_ = false;
  std::map<std::filesystem::path, State> paths_;
};

}  // namespace zelto

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace zelto {

// The folder where the application and the tool server meet: documents created by the server wait
// in "Inbox", and the application shares its printer profile and the open part in "Shared". The
// members only name paths; nothing touches the disk until something is written.
class SharedFolder {
 public:
  // The identifier of the two programs, which names the folder.
  static constexpr std::string_view appGroup = "io.zelto.Zelto";

  // `$HOME/.local/share/io.zelto.Zelto`, created with mode 0700 when missing. It depends on HOME
  // alone: assistant clients start the tool server with a trimmed environment, and both programs
  // must find the same folder. Nothing when HOME is unset, empty or relative, or when the folder
  // cannot be made.
  static std::optional<SharedFolder> group();

  explicit SharedFolder(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const noexcept { return root_; }
  std::filesystem::path inbox() const { return root_ / "Inbox"; }
  std::filesystem::path shared() const { return root_ / "Shared"; }
  std::filesystem::path printProfile() const { return shared() / "profile.json"; }
  std::filesystem::path currentPart() const { return shared() / "current.zelto"; }

  // Creates the file's folder with its missing parents, then writes the bytes atomically: a reader
  // sees the old content or the whole new one. Throws FileWriteError; the file is then unchanged.
  static void write(std::span<const std::uint8_t> bytes, const std::filesystem::path& file);

  // Removes the file; a missing file and every other failure are ignored.
  static void remove(const std::filesystem::path& file) noexcept;

  friend bool operator==(const SharedFolder&, const SharedFolder&) = default;

 private:
  std::filesystem::path root_;
};

}  // namespace zelto

template <>
struct std::hash<zelto::SharedFolder> {
  std::size_t operator()(const zelto::SharedFolder& folder) const noexcept {
    return std::filesystem::hash_value(folder.root());
  }
};

#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZeltoApp/Export/DesktopApplications.hpp"

namespace zelto {

// The folders of the freedesktop.org base directories, most important first, and the names of the
// current desktop. Relative paths in the environment are ignored, as the rules ask.
struct DesktopFolders {
  std::filesystem::path configHome;               // $XDG_CONFIG_HOME, default ~/.config
  std::vector<std::filesystem::path> configDirs;  // $XDG_CONFIG_DIRS, default /etc/xdg
  std::filesystem::path dataHome;                 // $XDG_DATA_HOME, default ~/.local/share
  std::vector<std::filesystem::path> dataDirs;    // $XDG_DATA_DIRS, default /usr/local/share:/usr/share
  // $XDG_CURRENT_DESKTOP in lower case, in order; names that cannot be part of a file name are left out.
  std::vector<std::string> desktops;

  static DesktopFolders fromEnvironment();

  // `applications` under the data home, then under each data folder.
  std::vector<std::filesystem::path> applicationFolders() const;

  friend bool operator==(const DesktopFolders&, const DesktopFolders&) = default;
};

// Which application opens a MIME type, as the desktop decides it:
// - the type is taken under its canonical name (the shared MIME database's `mime/aliases`), then
//   each of its parent types (`mime/subclasses`), most specific first;
// - for each type, the defaults of the `mimeapps.list` files, in their order (the config home, the
//   config folders, then the `applications` folder of the data home and of each data folder; in
//   each folder the desktop's own `$desktop-mimeapps.list` before `mimeapps.list`);
// - then the associations: in the same order, each `mimeapps.list`'s added associations and its
//   removed ones (which hide an application from every later folder), and in each `applications`
//   folder the entries whose `MimeType` lists the type (its `mimeinfo.cache`, or the entries
//   themselves when the folder has no cache);
// - the first of these that is installed (an entry that reads, is not hidden and has a command).
// Every file is read only up to `maximumDesktopEntrySize`; a larger one counts as absent.
// With a stamp, every file and folder read, or looked for, goes into it.
class MimeAssociations {
 public:
  explicit MimeAssociations(DesktopFolders folders, DesktopFileStamp* stamp = nullptr);

  // The type's canonical name, in lower case.
  std::string canonicalType(std::string_view type) const;
  // The canonical type, then its parents breadth first, each once.
  std::vector<std::string> typeAndParents(std::string_view type) const;

  std::optional<DesktopApplication> defaultApplication(std::string_view type) const;

 private:
  DesktopFolders folders_;
  DesktopFileStamp* stamp_;
  std::map<std::string, std::string> aliases_;
  std::map<std::string, std::vector<std::string>> parents_;
};

// At most this many desktop entries are read in a folder that has no `mimeinfo.cache`.
inline constexpr std::size_t maximumScannedEntries = 4096;

}  // namespace zelto

#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ZeltoApp/Export/DesktopFileStamp.hpp"

namespace zelto {

// An application of the desktop: an installed desktop entry, or an executable the user chose.
struct DesktopApplication {
  std::string name;  // what the user reads, without ".app"
  // The desktop entry's file, or the executable itself when `exec` is empty.
  std::filesystem::path path;
  std::string exec;  // the entry's Exec line; empty for an executable
  std::string icon;  // the entry's Icon

  friend bool operator==(const DesktopApplication&, const DesktopApplication&) = default;
};

// An application that could not be started; `what()` is the French sentence the user reads.
class DesktopLaunchError : public std::runtime_error {
 public:
  DesktopLaunchError(const std::string& application, const std::string& reason);
};

// The desktop's applications as the export hands files to them. Every program is started from an
// argument vector, never through a shell.
class DesktopApplications {
 public:
  virtual ~DesktopApplications() = default;

  // The application the desktop opens files of this MIME type with, or nothing.
  virtual std::optional<DesktopApplication> defaultApplication(std::string_view mimeType) = 0;
  // A chosen desktop entry (".desktop") or executable; nothing when it cannot be read.
  virtual std::optional<DesktopApplication> application(const std::filesystem::path& path) = 0;
  // The installed desktop entry with this id ("org.example.App.desktop"), or nothing.
  virtual std::optional<DesktopApplication> findApplication(std::string_view desktopId) = 0;
  // Starts the application with the files, detached. Throws DesktopLaunchError.
  virtual void open(const std::vector<std::filesystem::path>& files, const DesktopApplication& application) = 0;
  // Hands the file to the desktop's own opener. Throws DesktopLaunchError.
  virtual void openWithDefault(const std::filesystem::path& file) = 0;
  // Shows the folder in the file manager. Throws DesktopLaunchError.
  virtual void reveal(const std::filesystem::path& folder) = 0;
};

// The freedesktop.org rules: the MIME database and `mimeapps.list` files for the defaults
// (MimeAssociations), desktop entries under the XDG data folders, D-Bus for the file manager.
// The answers of `defaultApplication` and `findApplication` are kept, per type and per id, until
// a file or folder they were read from changes (DesktopFileStamp) or the environment names other
// folders. Safe to call from any thread.
class XdgDesktopApplications final : public DesktopApplications {
 public:
  explicit XdgDesktopApplications(std::chrono::milliseconds racyMargin = DesktopFileStamp::defaultRacyMargin);
  ~XdgDesktopApplications() override;

  std::optional<DesktopApplication> defaultApplication(std::string_view mimeType) override;
  std::optional<DesktopApplication> application(const std::filesystem::path& path) override;
  std::optional<DesktopApplication> findApplication(std::string_view desktopId) override;
  void open(const std::vector<std::filesystem::path>& files, const DesktopApplication& application) override;
  void openWithDefault(const std::filesystem::path& file) override;
  void reveal(const std::filesystem::path& folder) override;

 private:
  struct Kept;
  std::chrono::milliseconds racyMargin_;
  std::mutex mutex_;
  std::unique_ptr<Kept> kept_;
};

// The folders searched for desktop entries, most important first: `$XDG_DATA_HOME/applications`
// (default `~/.local/share/applications`), then `applications` in each of `$XDG_DATA_DIRS`
// (default `/usr/local/share:/usr/share`).
std::vector<std::filesystem::path> applicationFolders();

// The entry's file for an id: "a-b-c.desktop" is looked for as "a-b-c.desktop", then
// "a/b-c.desktop", "a/b/c.desktop" in each folder. Nothing when none exists.
std::optional<std::filesystem::path> desktopEntryPath(std::string_view desktopId);
// The same in the given folders, most important first; the folders searched go into `stamp`.
std::optional<std::filesystem::path> desktopEntryPath(std::string_view desktopId,
                                                      const std::vector<std::filesystem::path>& folders,
                                                      DesktopFileStamp* stamp = nullptr);

// The largest desktop entry read; a bigger file is no desktop entry.
inline constexpr std::uintmax_t maximumDesktopEntrySize = 1 << 20;

// The text without the spaces, tabs and carriage returns at its ends, as the desktop's key files
// are read.
std::string keyFileTrimmed(std::string_view text);
// A whole file of the desktop's, or nothing when it is no regular file, cannot be read or is larger
// than `maximumDesktopEntrySize`. The file goes into `stamp`, read or not.
std::optional<std::string> boundedDesktopFile(const std::filesystem::path& file, DesktopFileStamp* stamp = nullptr);

// The keys of an entry's [Desktop Entry] group, values unescaped; nothing without such a group.
std::optional<std::map<std::string, std::string>> desktopEntryKeys(std::string_view text);
// The same for a file; nothing when it cannot be read or is larger than the limit.
std::optional<std::map<std::string, std::string>> desktopEntryKeys(const std::filesystem::path& file,
                                                                   DesktopFileStamp* stamp = nullptr);

// The application an entry describes: `Name[fr_FR]`, `Name[fr]`, then `Name`. Nothing for a
// hidden entry, one without Exec, or an unreadable file.
std::optional<DesktopApplication> desktopApplication(const std::map<std::string, std::string>& keys,
                                                     const std::filesystem::path& entryFile);
std::optional<DesktopApplication> desktopApplication(const std::filesystem::path& entryFile,
                                                     DesktopFileStamp* stamp = nullptr);

// `name` with every ".app" removed.
std::string withoutAppSuffix(std::string name);

// The program and arguments that open `files` with the application: the entry's Exec line split as
// the desktop-entry rules quote it, its field codes expanded (%f %F paths, %u %U file URLs, %i the
// icon, %c the name, %k the entry file, %% a percent sign; deprecated codes dropped); an
// executable gets the files after it. Throws DesktopLaunchError for an Exec line that does not
// split (an open quote, nothing to run).
std::vector<std::string> launchArguments(const DesktopApplication& application,
                                         const std::vector<std::filesystem::path>& files);

// Starts the program of `arguments` detached, its standard streams on /dev/null. Throws
// DesktopLaunchError naming `applicationName` when it cannot start.
void startDetached(const std::vector<std::string>& arguments, const std::string& applicationName);

}  // namespace zelto

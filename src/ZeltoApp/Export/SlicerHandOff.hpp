#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "ZeltoApp/Export/DesktopApplications.hpp"
#include "ZeltoApp/Export/ExportModel.hpp"

namespace zelto {

class UserDefaults;

// The folder of the files handed to a slicer could not be made safe to write into; `what()` is
// the French sentence the user reads.
class SlicerFolderError : public std::runtime_error {
 public:
  SlicerFolderError();
};

// The user default that holds the chosen slicer.
inline constexpr const char* slicerApplicationKey = "slicer.application";

// The slicer the user chose in the settings ("slicer.application"): its path when the text is not
// empty and names an existing file or folder; nothing otherwise, which means the desktop's default.
std::optional<std::filesystem::path> slicerApplicationURL(const UserDefaults& defaults);

// The user's own folder for files handed to a slicer, `$XDG_CACHE_HOME/zelto/Trancher` (by
// default `~/.cache/zelto/Trancher`), made with mode 0700 when missing. Throws SlicerFolderError
// when the folder cannot be made or when what stands there is a symbolic link, not a folder, or
// not the user's.
std::filesystem::path slicerFolder();

// Builds the part's 3MF package (suggested face, millimetres, design included), writes it into the
// slicer folder under the title's file name, and opens it in `slicer` when it is an application,
// else in the desktop's default application for 3MF files. False when there is none: the file then
// stays. Blocks while the package is built; callers on the user's thread run it elsewhere. Throws
// what the export throws (nothing is written then), SlicerFolderError, FileWriteError and
// DesktopLaunchError.
bool openInSlicer(const ExportSource& source, const std::optional<std::filesystem::path>& slicer,
                  DesktopApplications& desktop);

}  // namespace zelto

#include "ZeltoApp/Export/SlicerHandOff.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoFoundation/Files/AtomicWrite.hpp"

namespace zelto {

namespace fs = std::filesystem;

SlicerFolderError::SlicerFolderError()
    : std::runtime_error(appText("Impossible de préparer le dossier « Trancher ».").toStdString()) {}

std::optional<fs::path> slicerApplicationURL(const UserDefaults& defaults) {
  const std::optional<QString> text = defaults.string(slicerApplicationKey);
  if (!text || text->isEmpty()) {
    return std::nullopt;
  }
  const fs::path path(text->toStdString());
  std::error_code error;
  if (!fs::exists(path, error)) {
    return std::nullopt;
  }
  return path;
}

fs::path slicerFolder() {
  const char* cacheHome = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  fs::path cache;
  if (cacheHome != nullptr && *cacheHome == '/') {
    cache = cacheHome;
  } else if (home != nullptr && *home != '\0') {
    cache = fs::path(home) / ".cache";
  } else {
    throw SlicerFolderError();
  }
  const fs::path parent = cache / "zelto";
  std::error_code error;
  fs::create_directories(parent, error);
  if (error) {
    throw SlicerFolderError();
  }
  // The folder is the user's alone: a file written there cannot be swapped by another account, and
  // a link planted in its place would send the package elsewhere.
  const fs::path folder = parent / "Trancher";
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    throw SlicerFolderError();
  }
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) {
    throw SlicerFolderError();
  }
  return folder;
}

bool openInSlicer(const ExportSource& source, const std::optional<fs::path>& slicer, DesktopApplications& desktop) {
  const std::vector<std::uint8_t> bytes =
      source.data({ExportFormat::threeMF, ExportOrientation::suggested, LengthUnit::millimeters, true});
  const fs::path file =
      slicerFolder() / (exportFileName(source.title) + "." + std::string(fileExtension(ExportFormat::threeMF)));
  atomicWrite(file, bytes);
  std::optional<DesktopApplication> application = slicer ? desktop.application(*slicer) : std::nullopt;
  if (!application) {
    application = desktop.defaultApplication(mimeType(ExportFormat::threeMF));
  }
  if (!application) {
    return false;
  }
  desktop.open({file}, *application);
  return true;
}

}  // namespace zelto

// Any bytes as a desktop entry (an installed application's file, or one the user chose as their
// slicer): reading never fails, and the command it gives either starts with a program name or is
// refused with the launch error.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ZeltoApp/Export/DesktopApplications.hpp"

namespace zelto::desktopEntryFuzz {

void check(std::string_view text) {
  const std::optional<std::map<std::string, std::string>> keys = desktopEntryKeys(text);
  if (!keys) return;
  const std::optional<DesktopApplication> application = desktopApplication(*keys, "/fuzz/entry.desktop");
  if (!application) return;
  if (application->exec.empty()) std::abort();
  try {
    const std::vector<std::string> arguments =
        launchArguments(*application, {"/tmp/Bac 3.3mf", "/tmp/autre fichier.stl"});
    if (arguments.empty() || arguments.front().empty()) std::abort();
  } catch (const DesktopLaunchError&) {
  }
}

}  // namespace zelto::desktopEntryFuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zelto::desktopEntryFuzz::check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

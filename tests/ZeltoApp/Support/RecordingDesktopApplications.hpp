#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoApp/Export/DesktopApplications.hpp"

namespace zelto::testing {

// A desktop whose applications are set by the test and whose hand-offs are written down instead
// of started: "open <application> <file>…", "default <file>", "reveal <folder>".
class RecordingDesktopApplications final : public DesktopApplications {
 public:
  std::map<std::string, DesktopApplication> defaults;          // by MIME type
  std::map<std::filesystem::path, DesktopApplication> chosen;  // by path
  std::map<std::string, DesktopApplication> installed;         // by desktop id
  std::vector<std::string> calls;
  int lookUps = 0;

  std::optional<DesktopApplication> defaultApplication(std::string_view mimeType) override {
    ++lookUps;
    const auto found = defaults.find(std::string(mimeType));
    return found == defaults.end() ? std::nullopt : std::optional(found->second);
  }
  std::optional<DesktopApplication> application(const std::filesystem::path& path) override {
    const auto found = chosen.find(path);
    return found == chosen.end() ? std::nullopt : std::optional(found->second);
  }
  std::optional<DesktopApplication> findApplication(std::string_view desktopId) override {
    ++lookUps;
    const auto found = installed.find(std::string(desktopId));
    return found == installed.end() ? std::nullopt : std::optional(found->second);
  }
  void open(const std::vector<std::filesystem::path>& files, const DesktopApplication& application) override {
    std::string call = "open " + application.name;
    for (const std::filesystem::path& file : files) {
      call += " " + file.string();
    }
    calls.push_back(call);
  }
  void openWithDefault(const std::filesystem::path& file) override { calls.push_back("default " + file.string()); }
  void reveal(const std::filesystem::path& folder) override { calls.push_back("reveal " + folder.string()); }

  static DesktopApplication named(const std::string& name) {
    return DesktopApplication{name, "/usr/share/applications/" + name + ".desktop", name + " %F", {}};
  }
};

}  // namespace zelto::testing

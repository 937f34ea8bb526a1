#pragma once

// The real folder that the tool server's benchmarks create parts in, and a toolbox writing there.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"

namespace zelto::bench {

inline const std::filesystem::path& inbox() {
  static const std::filesystem::path folder = [] {
    const auto path = std::filesystem::temp_directory_path() / ("zelto-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path / "Inbox";
  }();
  return folder;
}

// Empties the Inbox between batches, so that name suffixes stay short as they would in use.
inline void clearInbox() {
  std::error_code ignored;
  std::filesystem::remove_all(inbox(), ignored);
}

// Saving into the Inbox, never asking the desktop to open anything.
inline ZeltoToolbox inboxToolbox(std::vector<TemplateDescriptor> templates) {
  return ZeltoToolbox(ZeltoToolbox::Environment{.outputFolder = inbox(),
                                                .currentPart = std::nullopt,
                                                .printProfile = std::nullopt,
                                                .open = [](const std::filesystem::path&) { return false; },
                                                .generator = "Zelto bench",
                                                .now = [] { return std::chrono::system_clock::now(); }},
                      std::move(templates));
}

}  // namespace zelto::bench

#pragma once

// Stand-ins for the desktop's helper programs, first on PATH: `xdg-mime` names the handler of a
// document type, `xdg-open` writes its arguments, one per line, into a file, prints a line on its
// standard output and exits with a chosen status.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zelto::testing {

inline void writeScript(const std::filesystem::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  ::chmod(path.c_str(), 0755);
}

// Writes the stubs into `folder`; `arguments` is where xdg-open records its arguments.
inline void writeDesktopStubs(const std::filesystem::path& folder, const std::string& handler, int openStatus,
                              const std::filesystem::path& arguments) {
  writeScript(folder / "xdg-mime", "echo '" + handler + "'\n");
  writeScript(folder / "xdg-open", "for a in \"$@\"; do echo \"$a\"; done > '" + arguments.string() +
                                       "'\necho 'opening in the stub'\nexit " + std::to_string(openStatus) + "\n");
}

}  // namespace zelto::testing

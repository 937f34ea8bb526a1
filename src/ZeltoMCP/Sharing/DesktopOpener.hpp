#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zelto {

// Hands a document to the desktop application. Only Zelto itself may be asked: when the desktop
// would give the document type to another program (a text editor shows the JSON), the document is
// left alone and the caller says where it was saved instead.
class DesktopOpener {
 public:
  // The desktop file of the application that must own the document type.
  static constexpr std::string_view applicationDesktopFile = "io.zelto.Zelto.desktop";
  static constexpr std::string_view documentType = "application/x-zelto";
  // The longest wait for a helper program to answer.
  static constexpr std::chrono::milliseconds helperTimeLimit{2000};

  // True when there is a graphical session, Zelto owns the document type and `xdg-open` accepted
  // the absolute path: it exited with status 0 or was still running after the time limit. Never
  // fails; every child is reaped.
  static bool open(const std::filesystem::path& document);

  // The first line a program prints on its standard output (without the line break), when it
  // exits with status 0 within the time limit; nothing otherwise. The program is looked up on PATH
  // and gets no shell.
  static std::optional<std::string> firstOutputLine(const std::vector<std::string>& arguments);
};

}  // namespace zelto

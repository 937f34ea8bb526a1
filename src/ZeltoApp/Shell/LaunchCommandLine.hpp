#pragma once

#include <variant>

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

namespace zelto {

// What `zelto [--new-window] [FILE…]` asks of the application: the files to open, as absolute
// `file://` URLs of existing regular files, and whether a new main window is wanted.
struct LaunchRequest {
  QList<QUrl> files;
  bool newWindow = false;

  friend bool operator==(const LaunchRequest&, const LaunchRequest&) = default;
};

// The program stops at once: help or version text for standard output with status 0, or the
// reason the command line was refused for standard error with status 1.
struct LaunchExit {
  int status = 0;
  QString text;
};

// Reads the program's command line (its name first). Relative paths are taken from
// `workingFolder`. Each argument that is not an existing local file or `file://` URL is left out,
// with the line "zelto : fichier introuvable : …" on `err`. The automation options (`--generate`,
// `--export-last`, `--format`, `--output`) are run before this is asked (see
// CommandLineAutomation); here they are only described by the help, and `--format` or `--output`
// without an action is refused.
std::variant<LaunchRequest, LaunchExit> parseLaunchCommandLine(const QStringList& arguments,
                                                               const QString& workingFolder, QTextStream& err);

}  // namespace zelto

#include "ZeltoApp/Shell/LaunchCommandLine.hpp"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "ZeltoApp/Core/AppText.hpp"

namespace zelto {

namespace launchCommandLineDetail {

// A URL with a scheme of its own ("https://…", "smb://…"): never a file of this machine. Plain
// paths, even with a colon inside, are files.
bool isForeignURL(const QString& argument) {
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
  return scheme.match(argument).hasMatch();
}

// The absolute path of an existing regular file named by `argument`, or nothing.
QString localFile(const QString& argument, const QString& workingFolder) {
  QString path;
  if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
    const QUrl url(argument);
    // "file://server/…" names another machine's file, even when this one has the same path.
    if (!url.isValid() || !url.isLocalFile() || !(url.host().isEmpty() || url.host() == QLatin1String("localhost"))) {
      return {};
    }
    // Qt keeps "localhost" as an SMB-style "//localhost/…" path.
    path = url.host().isEmpty() ? url.toLocalFile() : url.path();
  } else if (isForeignURL(argument)) {
    return {};
  } else {
    path = QDir(workingFolder).absoluteFilePath(argument);
  }
  const QFileInfo file(path);
  if (!file.isFile()) return {};
  return QDir::cleanPath(file.absoluteFilePath());
}

}  // namespace launchCommandLineDetail

using namespace launchCommandLineDetail;

std::variant<LaunchRequest, LaunchExit> parseLaunchCommandLine(const QStringList& arguments,
                                                               const QString& workingFolder, QTextStream& err) {
  QCommandLineParser parser;
  parser.setApplicationDescription(appText("Pièces paramétriques prêtes à imprimer."));
  // Qt's own help option is described in English only.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, appText("Affiche cette aide."));
  parser.addOption(help);
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption newWindow(QStringLiteral("new-window"), appText("Ouvre une nouvelle fenêtre."));
  const QCommandLineOption generate(QStringLiteral("generate"),
                                    appText("Fabrique une pièce d’après la description, sans fenêtre."),
                                    appText("description"));
  const QCommandLineOption exportLast(QStringLiteral("export-last"),
                                      appText("Exporte de nouveau la dernière pièce, sans fenêtre."));
  const QCommandLineOption format(QStringLiteral("format"), appText("Format du fichier : threeMF ou stl."),
                                  appText("format"));
  const QCommandLineOption output(QStringLiteral("output"),
                                  appText("Dossier où écrire le fichier (le dossier courant sinon)."),
                                  appText("dossier"));
  parser.addOptions({newWindow, generate, exportLast, format, output});
  parser.addPositionalArgument(QStringLiteral("fichiers"), appText("Documents, contours ou images à ouvrir."),
                               appText("[FICHIER…]"));

  if (!parser.parse(arguments)) return LaunchExit{1, parser.errorText()};
  if (parser.isSet(help)) return LaunchExit{0, parser.helpText()};
  if (parser.isSet(version)) {
    return LaunchExit{0, QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion()};
  }
  // The automation's own reader takes "--generate description" only; "--generate=…" ends here.
  if (parser.isSet(generate) || parser.isSet(exportLast)) {
    return LaunchExit{1, appText("Écrivez --generate suivi de la description, sans « = ».")};
  }
  if (parser.isSet(format) || parser.isSet(output)) {
    return LaunchExit{1, appText("--format et --output accompagnent --generate ou --export-last.")};
  }

  LaunchRequest request;
  request.newWindow = parser.isSet(newWindow);
  for (const QString& argument : parser.positionalArguments()) {
    const QString path = localFile(argument, workingFolder);
    if (path.isEmpty()) {
      err << appText("zelto : fichier introuvable : %1", argument) << '\n';
      err.flush();
      continue;
    }
    request.files.append(QUrl::fromLocalFile(path));
  }
  return request;
}

}  // namespace zelto

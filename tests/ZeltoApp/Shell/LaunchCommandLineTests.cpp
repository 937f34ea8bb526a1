#include "ZeltoApp/Shell/LaunchCommandLine.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zelto::launchCommandLineTests {

TEST(LaunchCommandLineTests, KeepsExistingLocalFilesAndReportsEveryOtherArgument) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (const char* name : {"plate.svg", "bin 3x3.zelto", "odd:name.dxf"}) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QDir(folder.path()).mkdir("drawings"));
  const QString root = folder.path();
  const QUrl plate = QUrl::fromLocalFile(root + "/plate.svg");
  const QUrl bin = QUrl::fromLocalFile(root + "/bin 3x3.zelto");
  const QUrl odd = QUrl::fromLocalFile(root + "/odd:name.dxf");

  struct Row {
    const char* what;
    QStringList arguments;
    QList<QUrl> files;
    bool newWindow;
    QStringList notFound;
  };
  const std::vector<Row> rows{
      {"nothing", {}, {}, false, {}},
      {"new window alone", {"--new-window"}, {}, true, {}},
      {"relative, absolute and URL forms",
       {"plate.svg", root + "/bin 3x3.zelto", bin.toString(QUrl::FullyEncoded), "./odd:name.dxf"},
       {plate, bin, bin, odd},
       false,
       {}},
      {"paths are cleaned", {"drawings/../plate.svg"}, {plate}, false, {}},
      {"another machine's file, even at a path that exists here",
       {"file://server" + root + "/plate.svg", "file://localhost" + root + "/plate.svg"},
       {plate},
       false,
       {"file://server" + root + "/plate.svg"}},
      {"missing files, folders and remote URLs",
       {"missing.svg", "drawings", "https://example.org/plate.svg", "smb://server/plate.svg", "file://server/plate.svg",
        "plate.svg", "--new-window"},
       {plate},
       true,
       {"missing.svg", "drawings", "https://example.org/plate.svg", "smb://server/plate.svg",
        "file://server/plate.svg"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QString errors;
    QTextStream err(&errors);
    const auto parsed = parseLaunchCommandLine(QStringList{"zelto"} + row.arguments, root, err);
    ASSERT_TRUE(std::holds_alternative<LaunchRequest>(parsed)) << std::get<LaunchExit>(parsed).text.toStdString();
    const LaunchRequest& request = std::get<LaunchRequest>(parsed);
    EXPECT_EQ(request.files, row.files);
    EXPECT_EQ(request.newWindow, row.newWindow);
    QStringList expectedErrors;
    for (const QString& argument : row.notFound) expectedErrors.append("zelto : fichier introuvable : " + argument);
    EXPECT_EQ(errors.split('\n', Qt::SkipEmptyParts), expectedErrors);
  }
}

TEST(LaunchCommandLineTests, HelpVersionAndRefusedOptionsStopTheProgram) {
  struct Row {
    QStringList arguments;
    int status;
    const char* textContains;
  };
  const std::vector<Row> rows{
      {{"--help"}, 0, "--new-window"},
      {{"--help"}, 0, "--export-last"},
      {{"-h"}, 0, "Affiche cette aide."},
      {{"--version"}, 0, ""},
      {{"--frobnicate"}, 1, "frobnicate"},
      {{"--format", "stl"}, 1, "--generate ou --export-last"},
      {{"--output", "/tmp", "plate.svg"}, 1, "--generate ou --export-last"},
      {{"--generate=un cube"}, 1, "sans « = »"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments.join(' ').toStdString());
    QString errors;
    QTextStream err(&errors);
    const auto parsed = parseLaunchCommandLine(QStringList{"zelto"} + row.arguments, QDir::tempPath(), err);
    ASSERT_TRUE(std::holds_alternative<LaunchExit>(parsed));
    const LaunchExit& exit = std::get<LaunchExit>(parsed);
    EXPECT_EQ(exit.status, row.status);
    EXPECT_FALSE(exit.text.isEmpty());
    EXPECT_TRUE(exit.text.contains(QString::fromUtf8(row.textContains))) << exit.text.toStdString();
  }
}

}  // namespace zelto::launchCommandLineTests

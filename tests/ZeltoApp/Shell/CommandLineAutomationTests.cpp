#include "ZeltoApp/Shell/CommandLineAutomation.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "ZeltoApp/Core/PersistentProjectRepository.hpp"
#include "ZeltoApp/Core/ProjectDatabase.hpp"
#include "ZeltoApp/Core/ZeltoProject.hpp"
#include "ZeltoApp/Support/ScriptedFabricator.hpp"
#include "ZeltoApp/Support/TitledBoxFabricator.hpp"
#include "ZeltoFoundation/Files/FileWriteError.hpp"
#include "ZeltoFoundation/Support/PartTitleStems.hpp"

namespace zelto::commandLineAutomationTests {

namespace fs = std::filesystem;
using testing::ScriptedFabricator;

std::string contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> names(const fs::path& folder) {
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename());
  std::sort(found.begin(), found.end());
  return found;
}

QStringList arguments(std::initializer_list<const char*> texts) {
  QStringList list{QStringLiteral("zelto")};
  for (const char* text : texts) list.append(QString::fromUtf8(text));
  return list;
}

// This process's environment with `home` as the home folder, its settings and data under it, and a
// session bus that does not exist.
QProcessEnvironment probeEnvironment(const QString& home) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("HOME"), home);
  environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
  environment.remove(QStringLiteral("XDG_DATA_HOME"));
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home + "/none");
  return environment;
}

TEST(CommandLineAutomationTests, ArgumentsAreReadOrRefusedInFrench) {
  struct Row {
    QStringList arguments;
    std::optional<AutomationCommand::Action> action;  // none: refused
    std::optional<QString> description;
    PartFileFormatEntity format;
    QString output;
  };
  using Action = AutomationCommand::Action;
  const std::vector<Row> rows = {
      {arguments({"--generate", "un crochet"}),
       Action::generate,
       QStringLiteral("un crochet"),
       PartFileFormatEntity::threeMF,
       {}},
      {arguments({"--generate", "x", "--format", "stl", "--output", "/tmp/pièces"}), Action::generate,
       QStringLiteral("x"), PartFileFormatEntity::stl, QStringLiteral("/tmp/pièces")},
      {arguments({"--format", "threeMF", "--generate"}),
       Action::generate,
       std::nullopt,
       PartFileFormatEntity::threeMF,
       {}},
      {arguments({"--generate", "--format", "stl"}), Action::generate, std::nullopt, PartFileFormatEntity::stl, {}},
      {arguments({"--export-last", "--format", "stl"}),
       Action::exportLast,
       std::nullopt,
       PartFileFormatEntity::stl,
       {}},
      {arguments({"--generate", "x", "--format", "STL"}), std::nullopt, {}, {}, {}},
      {arguments({"--generate", "x", "--format"}), std::nullopt, {}, {}, {}},
      {arguments({"--export-last", "--output"}), std::nullopt, {}, {}, {}},
      {arguments({"--generate", "x", "--export-last"}), std::nullopt, {}, {}, {}},
      {arguments({"--export-last", "--verbose"}), std::nullopt, {}, {}, {}},
      {arguments({"--format", "stl"}), std::nullopt, {}, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments.join(u' ').toStdString());
    const std::variant<AutomationCommand, QString> parsed = parseAutomationCommand(row.arguments);
    if (!row.action) {
      ASSERT_TRUE(std::holds_alternative<QString>(parsed));
      EXPECT_FALSE(std::get<QString>(parsed).isEmpty());
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<AutomationCommand>(parsed)) << std::get<QString>(parsed).toStdString();
    const AutomationCommand& command = std::get<AutomationCommand>(parsed);
    EXPECT_EQ(command.action, *row.action);
    EXPECT_EQ(command.description, row.description);
    EXPECT_EQ(command.format, row.format);
    EXPECT_EQ(command.outputFolder, row.output);
  }
  EXPECT_EQ(std::get<QString>(parseAutomationCommand(arguments({"--export-last", "--verbose"}))),
            QStringLiteral("Option inconnue : --verbose"));
  EXPECT_TRUE(isAutomationCommandLine(arguments({"--export-last"})));
  EXPECT_FALSE(isAutomationCommandLine(arguments({"projet.zelto"})));
}

TEST(CommandLineAutomationTests, FilesAreNeverReplacedAndStayInTheFolder) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const fs::path root = folder.path().toStdString();
  EXPECT_EQ(writeWithoutReplacing(root, QStringLiteral("x.stl"), "un"), root / "x.stl");
  EXPECT_EQ(writeWithoutReplacing(root, QStringLiteral("x.stl"), "deux"), root / "x 2.stl");
  EXPECT_EQ(writeWithoutReplacing(root, QStringLiteral("x.stl"), "trois"), root / "x 3.stl");
  EXPECT_EQ(contents(root / "x.stl"), "un");
  EXPECT_EQ(contents(root / "x 2.stl"), "deux");
  EXPECT_EQ(writeWithoutReplacing(root, QStringLiteral("../../évadé.3mf"), "a"), root / "évadé.3mf");
  EXPECT_EQ(writeWithoutReplacing(root, QStringLiteral(".."), "b"), root / "Zelto");
  EXPECT_EQ(writeWithoutReplacing(root, QString::fromUtf8("a\0b\n.stl", 8), "c"), root / "a-b-.stl");
  EXPECT_EQ(names(root), (std::vector<std::string>{"Zelto", "a-b-.stl", "x 2.stl", "x 3.stl", "x.stl", "évadé.3mf"}))
      << "no temporary file is left behind";
  EXPECT_THROW(writeWithoutReplacing(root / "absent", QStringLiteral("x.stl"), "d"), FileWriteError);
}

struct CommandRun {
  int status;
  QString out;
  QString err;
};

CommandRun runCommand(const AutomationCommand& command, const std::shared_ptr<PartFabricating>& fabricator,
                      QString input = {}, bool terminal = false) {
  QString out;
  QString err;
  QTextStream inStream(&input);
  QTextStream outStream(&out);
  QTextStream errStream(&err);
  // A connection that was never opened: no running instance can answer.
  const int status = runAutomationCommand(
      command, QDBusConnection(QStringLiteral("zelto-no-bus")), [fabricator] { return fabricator; }, inStream, terminal,
      outStream, errStream);
  return {status, out, err};
}

TEST(CommandLineAutomationTests, WithoutARunningInstanceThePartIsMadeInProcess) {
  QTemporaryDir folder;
  auto fabricator = std::make_shared<ScriptedFabricator>();
  fabricator->part.filename = QStringLiteral("x.stl");
  fabricator->part.title = QStringLiteral("x");
  AutomationCommand command{AutomationCommand::Action::generate, QStringLiteral("x"), PartFileFormatEntity::stl,
                            folder.path()};
  const CommandRun first = runCommand(command, fabricator);
  const CommandRun second = runCommand(command, fabricator);
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(first.out, QStringLiteral("Pièce prête : x, 40 × 20 × 5 mm.\n"));
  EXPECT_TRUE(first.err.isEmpty());
  const fs::path root = folder.path().toStdString();
  EXPECT_EQ(names(root), (std::vector<std::string>{"x 2.stl", "x.stl"}));
  EXPECT_EQ(contents(root / "x 2.stl"), fabricator->part.file.toStdString());
  ASSERT_EQ(fabricator->calls.size(), 2u);
  EXPECT_EQ(fabricator->calls[0].format, ExportFormat::stl);
}

// A part made in this process is written under the name every way out gives it.
TEST(CommandLineAutomationTests, FilesFollowTheRuleOfEveryPartName) {
  auto made = std::make_shared<testing::TitledBoxFabricator>();
  const std::shared_ptr<PartFabricating> fabricator(made, &made->fabricator);
  for (const testing::PartTitleStem& row : testing::partTitleStems()) {
    SCOPED_TRACE(row.title);
    QTemporaryDir folder;
    const CommandRun run = runCommand({AutomationCommand::Action::generate, QString::fromStdString(row.title),
                                       PartFileFormatEntity::stl, folder.path()},
                                      fabricator);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(names(folder.path().toStdString()), std::vector<std::string>{row.stem + ".stl"});
  }
}

TEST(CommandLineAutomationTests, FailuresGoToStandardErrorWithStatusOne) {
  QTemporaryDir folder;
  auto fabricator = std::make_shared<ScriptedFabricator>();
  fabricator->failure = AppError::noRecentProject();
  const CommandRun failed = runCommand(
      {AutomationCommand::Action::exportLast, std::nullopt, PartFileFormatEntity::threeMF, folder.path()}, fabricator);
  EXPECT_EQ(failed.status, 1);
  EXPECT_TRUE(failed.out.isEmpty());
  EXPECT_EQ(failed.err, QStringLiteral("Aucun projet récent à exporter. Créez d’abord une pièce dans Zelto.\n"));
  EXPECT_TRUE(names(folder.path().toStdString()).empty());

  fabricator->failure.reset();
  fabricator->abandons = true;
  const CommandRun abandoned = runCommand(
      {AutomationCommand::Action::exportLast, std::nullopt, PartFileFormatEntity::threeMF, folder.path()}, fabricator);
  EXPECT_EQ(abandoned.status, 1) << "a part that never comes ends the command instead of hanging it";
  EXPECT_FALSE(abandoned.err.isEmpty());

  fabricator->abandons = false;
  const CommandRun unwritable = runCommand({AutomationCommand::Action::exportLast, std::nullopt,
                                            PartFileFormatEntity::threeMF, folder.path() + QStringLiteral("/absent")},
                                           fabricator);
  EXPECT_EQ(unwritable.status, 1);
  // French only: the system's own words stay in the log.
  EXPECT_EQ(unwritable.err,
            QStringLiteral("L’enregistrement a échoué : le dossier « %1/absent » n’existe pas.\n").arg(folder.path()));
}

// An output that is not a folder, or a folder of the system's that makes no files, is said for what
// it is, not as a folder that does not exist.
TEST(CommandLineAutomationTests, AnOutputThatCannotTakeTheFileIsSaidForWhatItIs) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("pièce.stl"));
  std::ofstream(file.toStdString()) << "déjà là";
  const struct {
    QString output;
    QString err;
  } rows[] = {
      {file, QStringLiteral("L’enregistrement a échoué : « %1 » n’est pas un dossier.\n").arg(file)},
      {QStringLiteral("/proc"),
       QStringLiteral("L’enregistrement a échoué : le dossier « /proc » ne peut pas recevoir de fichiers.\n")},
      {folder.filePath(QStringLiteral("absent")),
       QStringLiteral("L’enregistrement a échoué : le dossier « %1/absent » n’existe pas.\n").arg(folder.path())},
  };
  auto fabricator = std::make_shared<ScriptedFabricator>();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.output.toStdString());
    const CommandRun run = runCommand(
        {AutomationCommand::Action::exportLast, std::nullopt, PartFileFormatEntity::stl, row.output}, fabricator);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, row.err);
    EXPECT_TRUE(run.out.isEmpty());
  }
  EXPECT_EQ(contents(file.toStdString()), "déjà là");
}

TEST(CommandLineAutomationTests, AMissingDescriptionIsAskedForOnATerminal) {
  QTemporaryDir folder;
  auto fabricator = std::make_shared<ScriptedFabricator>();
  const AutomationCommand command{AutomationCommand::Action::generate, std::nullopt, PartFileFormatEntity::threeMF,
                                  folder.path()};
  const CommandRun asked = runCommand(command, fabricator, QStringLiteral("un crochet mural\nautre ligne\n"), true);
  EXPECT_EQ(asked.status, 0);
  EXPECT_TRUE(asked.out.startsWith(QStringLiteral("Quel objet voulez-vous fabriquer ? "))) << asked.out.toStdString();
  ASSERT_EQ(fabricator->calls.size(), 1u);
  EXPECT_EQ(fabricator->calls[0].description, QStringLiteral("un crochet mural"));

  // Off a terminal nothing is asked: the empty description is the fabricator's to refuse.
  const CommandRun piped = runCommand(command, fabricator, QStringLiteral("ignoré\n"), false);
  ASSERT_EQ(fabricator->calls.size(), 2u);
  EXPECT_EQ(fabricator->calls[1].description, QString());
  EXPECT_FALSE(piped.out.contains(QStringLiteral("Quel objet")));
}

// The program as a script starts it, with a home of its own and no session bus: the action runs in
// its own process over the application's real settings, keyring and project store.
TEST(CommandLineAutomationTests, TheProgramReportsInFrenchWithItsExitStatus) {
  QTemporaryDir home;
  QTemporaryDir output;
  struct Row {
    QStringList arguments;
    QString err;
  };
  const std::vector<Row> rows = {
      {{QStringLiteral("--export-last"), QStringLiteral("--output"), output.path()},
       QStringLiteral("Aucun projet récent à exporter. Créez d’abord une pièce dans Zelto.\n")},
      {{QStringLiteral("--generate"), QStringLiteral("   "), QStringLiteral("--format"), QStringLiteral("stl"),
        QStringLiteral("--output"), output.path()},
       QStringLiteral("Saisie invalide : la description est vide.\n")},
      {{QStringLiteral("--generate"), QStringLiteral("x"), QStringLiteral("--format"), QStringLiteral("STL")},
       QStringLiteral("--format attend threeMF ou stl.\n")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments.join(u' ').toStdString());
    QProcess probe;
    probe.setProcessEnvironment(probeEnvironment(home.path()));
    probe.start(QStringLiteral(ZELTO_AUTOMATION_PROBE), row.arguments);
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardError()), row.err);
    EXPECT_TRUE(probe.readAllStandardOutput().isEmpty());
  }
  EXPECT_TRUE(names(output.path().toStdString()).empty());
}

// Without a window, what the settings could not keep is said on the error output, once.
TEST(CommandLineAutomationTests, AnUnreadableSettingsFileIsKeptAndSaidOnTheErrorOutput) {
  QTemporaryDir home;
  QTemporaryDir output;
  const QString config = home.path() + "/.config/zelto";
  ASSERT_TRUE(QDir().mkpath(config));
  const QByteArray damaged("[fen\xc3\xaatres\nprintProfiles=x\n\x01\xff\n");
  {
    QFile file(config + "/zelto.conf");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
  }
  const auto run = [&] {
    QProcess probe;
    probe.setProcessEnvironment(probeEnvironment(home.path()));
    probe.start(QStringLiteral(ZELTO_AUTOMATION_PROBE), {"--export-last", "--output", output.path()});
    EXPECT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitCode(), 1);
    return QString::fromUtf8(probe.readAllStandardError());
  };
  const QString nothingToExport = "Aucun projet récent à exporter. Créez d’abord une pièce dans Zelto.\n";

  const QString first = run();
  const QStringList kept = QDir(config).entryList({"zelto.conf.damaged-*"}, QDir::Files);
  ASSERT_EQ(kept.size(), 1);
  QFile copy(config + "/" + kept.first());
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), damaged);
  EXPECT_EQ(first, "zelto : Vos réglages étaient illisibles ; une copie a été gardée (" + config + "/" + kept.first() +
                       "). Zelto repart des réglages par défaut.\n" + nothingToExport);
  EXPECT_EQ(run(), nothingToExport);
}

// The last part is made again, but the output folder is missing: standard error holds the French
// sentence alone, without the system's words.
TEST(CommandLineAutomationTests, TheProgramSaysAMissingOutputFolderInFrenchAlone) {
  QTemporaryDir home;
  const QString data = home.filePath(QStringLiteral(".local/share/zelto"));
  ASSERT_TRUE(QDir().mkpath(data));
  {
    auto opened = ProjectDatabase::open(data + QStringLiteral("/projects.sqlite"));
    ASSERT_TRUE(std::holds_alternative<ProjectDatabase>(opened));
    PersistentProjectRepository repository(std::get<ProjectDatabase>(opened));
    auto project = std::make_shared<ZeltoProject>(QStringLiteral("Boîte"));
    project->setTemplateID(QStringLiteral("shape.box"));
    QFuture<void> saved = repository.save(project);
    ASSERT_NO_THROW(saved.waitForFinished());
  }
  const QString missing = home.filePath(QStringLiteral("absent/pièces"));
  QProcess probe;
  QProcessEnvironment environment = probeEnvironment(home.path());
  environment.remove(QStringLiteral("QT_LOGGING_RULES"));
  probe.setProcessEnvironment(environment);
  probe.start(QStringLiteral(ZELTO_AUTOMATION_PROBE), {QStringLiteral("--export-last"), QStringLiteral("--format"),
                                                       QStringLiteral("stl"), QStringLiteral("--output"), missing});
  ASSERT_TRUE(probe.waitForFinished(120000));
  EXPECT_EQ(probe.exitCode(), 1);
  EXPECT_EQ(QString::fromUtf8(probe.readAllStandardError()),
            QStringLiteral("L’enregistrement a échoué : le dossier « %1 » n’existe pas.\n").arg(missing));
  EXPECT_TRUE(probe.readAllStandardOutput().isEmpty());
}

}  // namespace zelto::commandLineAutomationTests

#include "ZeltoApp/Shell/CommandLineAutomation.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <span>

#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QStringList>
#include <QTextStream>

#include "ZeltoApp/Core/AppError.hpp"
#include "ZeltoApp/Core/AppIdentity.hpp"
#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/FailureCause.hpp"
#include "ZeltoApp/Core/PersistentProjectRepository.hpp"
#include "ZeltoApp/Core/ProjectDatabase.hpp"
#include "ZeltoApp/Core/SecretStore.hpp"
#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Main/PartFabricator.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Settings/EngineSettings.hpp"
#include "ZeltoApp/Shell/AutomationService.hpp"
#include "ZeltoFoundation/Files/AtomicWrite.hpp"
#include "ZeltoFoundation/Files/FileNames.hpp"
#include "ZeltoFoundation/Files/FileWriteError.hpp"

namespace zelto {

namespace commandLineAutomationDetail {

constexpr int maximumSuffix = 10000;
// Far more than anyone types as a request; a longer line (a file piped by mistake) is cut.
constexpr qint64 maximumTypedDescription = 10000;
// A part may take the assistant and the generator minutes; the running instance answers only then.
constexpr int serviceTimeoutMilliseconds = 15 * 60 * 1000;

// The outcome of one action: the result or the French text of its failure.
using Outcome = std::variant<IntentResult, QString>;

// A name that stays inside the folder and follows the rule of every name made from a title,
// whatever the answer said; a short extension of letters and digits is kept as it is.
QString safeFileName(const QString& filename) {
  const QString name = QFileInfo(filename).fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString extension = dot > 0 ? name.mid(dot + 1) : QString();
  const bool keepsExtension = !extension.isEmpty() && extension.size() <= 16 &&
                              std::all_of(extension.cbegin(), extension.cend(),
                                          [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; });
  const QByteArray stem = (keepsExtension ? name.left(dot) : name).toUtf8();
  const QString safe =
      QString::fromStdString(partFileStem(std::string_view(stem.constData(), static_cast<std::size_t>(stem.size()))));
  return keepsExtension ? safe + u'.' + extension : safe;
}

QString candidateName(const QString& name, int suffix) {
  if (suffix == 1) return name;
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString stem = dot > 0 ? name.left(dot) : name;
  const QString extension = dot > 0 ? name.mid(dot) : QString();
  return stem + u' ' + QString::number(suffix) + extension;
}

Outcome outcomeOfReply(const QDBusMessage& reply) {
  if (reply.type() == QDBusMessage::ErrorMessage) return reply.errorMessage();
  const QVariantList arguments = reply.arguments();
  if (arguments.size() != 4 || arguments[0].typeId() != QMetaType::QByteArray) {
    return appText("Zelto a donné une réponse illisible.");
  }
  return IntentResult{arguments[0].toByteArray(), arguments[1].toString(), arguments[2].toString(),
                      arguments[3].toString()};
}

QDBusMessage serviceCall(const AutomationCommand& command, const QString& description) {
  const QString format = QString::fromLatin1(rawValue(command.format));
  const bool generate = command.action == AutomationCommand::Action::generate;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QString::fromLatin1(AutomationService::serviceName), QString::fromLatin1(AutomationService::objectPath),
      QString::fromLatin1(AutomationService::interfaceName),
      generate ? QStringLiteral("GenerateObject") : QStringLiteral("ExportLastObject"));
  call.setArguments(generate ? QVariantList{description, format} : QVariantList{format});
  return call;
}

bool serviceIsRunning(QDBusConnection& bus) {
  if (!bus.isConnected() || bus.interface() == nullptr) return false;
  const QDBusReply<bool> owned =
      bus.interface()->isServiceRegistered(QString::fromLatin1(AutomationService::serviceName));
  return owned.isValid() && owned.value();
}

// A fabricator over objects that it keeps alive.
template <class Holder>
std::shared_ptr<PartFabricating> holding(std::shared_ptr<Holder> holder) {
  return std::shared_ptr<PartFabricating>(holder, holder->fabricator.get());
}

struct StandaloneObjects {
  QSettingsUserDefaults defaults;
  KeychainSecretStore secrets{AppIdentity::applicationID};
  EngineSettings engines{defaults, secrets};
  PrintProfileStore profiles{defaults};
  TemplateModelGenerator generator;
  std::unique_ptr<PartFabricator> fabricator;
};

}  // namespace commandLineAutomationDetail

using namespace commandLineAutomationDetail;

bool isAutomationCommandLine(const QStringList& arguments) {
  return arguments.contains(QStringLiteral("--generate")) || arguments.contains(QStringLiteral("--export-last"));
}

std::variant<AutomationCommand, QString> parseAutomationCommand(const QStringList& arguments) {
  AutomationCommand command;
  bool actionSeen = false;
  for (qsizetype index = 1; index < arguments.size(); ++index) {
    const QString& argument = arguments[index];
    const bool hasValue = index + 1 < arguments.size();
    if (argument == QLatin1String("--generate") || argument == QLatin1String("--export-last")) {
      if (actionSeen) return appText("Une seule action à la fois : --generate ou --export-last.");
      actionSeen = true;
      if (argument == QLatin1String("--export-last")) {
        command.action = AutomationCommand::Action::exportLast;
      } else if (hasValue && !arguments[index + 1].startsWith(QLatin1String("--"))) {
        command.description = arguments[++index];
      }
    } else if (argument == QLatin1String("--format")) {
      const std::optional<PartFileFormatEntity> format =
          hasValue ? partFileFormatEntityFromRawValue(arguments[index + 1].toStdString()) : std::nullopt;
      if (!format) return appText("--format attend threeMF ou stl.");
      command.format = *format;
      ++index;
    } else if (argument == QLatin1String("--output")) {
      if (!hasValue || arguments[index + 1].isEmpty()) return appText("--output attend un dossier.");
      command.outputFolder = arguments[++index];
    } else {
      return appText("Option inconnue : %1", argument);
    }
  }
  if (!actionSeen) return appText("Une seule action à la fois : --generate ou --export-last.");
  if (command.action == AutomationCommand::Action::exportLast && command.description) {
    return appText("Option inconnue : %1", *command.description);
  }
  return command;
}

std::filesystem::path writeWithoutReplacing(const std::filesystem::path& folder, const QString& filename,
                                            const QByteArray& bytes) {
  const QString name = safeFileName(filename);
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                           static_cast<std::size_t>(bytes.size()));
  const std::filesystem::path temporary = writeTemporaryFile(folder / name.toStdString(), data);
  try {
    for (int suffix = 1; suffix <= maximumSuffix; ++suffix) {
      const std::filesystem::path target = folder / candidateName(name, suffix).toStdString();
      if (renameWithoutReplacing(temporary, target)) return target;
    }
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw;
  }
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  throw FileWriteError((folder / name.toStdString()).string(), EEXIST);
}

int runAutomationCommand(const AutomationCommand& command, QDBusConnection bus, const LocalFabricatorFactory& local,
                         QTextStream& input, bool inputIsTerminal, QTextStream& out, QTextStream& err) {
  QString description = command.description.value_or(QString());
  if (command.action == AutomationCommand::Action::generate && !command.description && inputIsTerminal) {
    out << appText("Quel objet voulez-vous fabriquer ?") << ' ';
    out.flush();
    description = input.readLine(maximumTypedDescription);
  }

  std::optional<Outcome> outcome;
  QEventLoop loop;
  std::shared_ptr<PartFabricating> fabricator;
  if (serviceIsRunning(bus)) {
    auto* watcher = new QDBusPendingCallWatcher(
        bus.asyncCall(serviceCall(command, description), serviceTimeoutMilliseconds), &loop);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &loop, [&outcome, &loop, watcher] {
      outcome = outcomeOfReply(watcher->reply());
      loop.quit();
    });
  } else {
    fabricator = local();
    QFuture<IntentResult> result = command.action == AutomationCommand::Action::generate
                                       ? performGenerateObject(*fabricator, description, command.format)
                                       : performExportLastObject(*fabricator, command.format);
    auto* watcher = new QFutureWatcher<IntentResult>(&loop);
    QObject::connect(watcher, &QFutureWatcher<IntentResult>::finished, &loop, [&outcome, &loop, watcher] {
      QFuture<IntentResult> done = watcher->future();
      try {
        done.waitForFinished();  // rethrows the failure; a future with neither is one that was given up
        if (done.resultCount() == 0) throw AppError::generationFailed();
        outcome = done.result();
      } catch (const AppError& error) {
        outcome = error.description();
      } catch (...) {
        outcome = AppError::generationFailed().description();
      }
      loop.quit();
    });
    watcher->setFuture(result);
  }
  if (!outcome) loop.exec();

  if (const QString* failure = std::get_if<QString>(&*outcome)) {
    err << *failure << '\n';
    err.flush();
    return 1;
  }
  const IntentResult& result = std::get<IntentResult>(*outcome);
  try {
    const std::filesystem::path folder = command.outputFolder.isEmpty()
                                             ? std::filesystem::current_path()
                                             : std::filesystem::path(command.outputFolder.toStdString());
    writeWithoutReplacing(folder, result.filename, result.file);
  } catch (const std::exception& error) {
    err << AppError::persistenceFailure(writeFailureCause(error)).description() << '\n';
    err.flush();
    return 1;
  }
  out << result.dialog << '\n';
  out.flush();
  return 0;
}

std::shared_ptr<PartFabricating> makeStandaloneFabricator() {
  auto objects = std::make_shared<StandaloneObjects>();
  // No window will say them: what the settings could not keep is said on the error output.
  QStringList notices = objects->defaults.takeNotices();
  if (std::optional<QString> profiles = objects->profiles.takeLoadNotice()) notices.append(*profiles);
  for (const QString& notice : notices) QTextStream(stderr) << "zelto : " << notice << '\n';
  std::shared_ptr<ProjectRepository> repository;
  std::variant<ProjectDatabase, AppError> database = ProjectDatabase::open(ProjectDatabase::defaultPath());
  if (ProjectDatabase* opened = std::get_if<ProjectDatabase>(&database)) {
    repository = std::make_shared<PersistentProjectRepository>(std::move(*opened));
  }
  objects->fabricator = std::make_unique<PartFabricator>(objects->engines, objects->profiles, objects->generator,
                                                         std::move(repository), objects->defaults);
  return holding(objects);
}

std::optional<int> runAutomationCommandLine(const QStringList& arguments) {
  if (!isAutomationCommandLine(arguments)) return std::nullopt;
  // Standard error carries the French text of a failure alone.
  QLoggingCategory::setFilterRules(QStringLiteral("zelto.failures.warning=false"));
  QTextStream input(stdin);
  QTextStream out(stdout);
  QTextStream err(stderr);
  const std::variant<AutomationCommand, QString> command = parseAutomationCommand(arguments);
  if (const QString* problem = std::get_if<QString>(&command)) {
    err << *problem << '\n';
    return 1;
  }
  return runAutomationCommand(std::get<AutomationCommand>(command), QDBusConnection::sessionBus(),
                              makeStandaloneFabricator, input, isatty(STDIN_FILENO) == 1, out, err);
}

}  // namespace zelto

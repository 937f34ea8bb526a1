#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include "ZeltoApp/Shell/AutomationIntents.hpp"

namespace zelto {

class PartFabricating;

// `zelto --generate "description" [--format threeMF|stl] [--output DIR]` or
// `zelto --export-last [--format threeMF|stl] [--output DIR]`.
struct AutomationCommand {
  enum class Action { generate, exportLast };

  Action action = Action::generate;
  // Absent when --generate came without one: the user is asked on a terminal.
  std::optional<QString> description;
  PartFileFormatEntity format = PartFileFormatEntity::threeMF;
  // Empty for the current folder.
  QString outputFolder;
};

// Whether the program was started to run an automation action instead of opening windows.
bool isAutomationCommandLine(const QStringList& arguments);

// The command in `arguments` (the program's name first), or the French text of what is wrong.
std::variant<AutomationCommand, QString> parseAutomationCommand(const QStringList& arguments);

// Writes `bytes` into `folder` under `filename`, or under "name 2.ext", "name 3.ext", … when the
// name is taken: an existing file is never replaced and a reader never sees a partial file. Only the
// last component of `filename` is used. Gives the written file's path; throws FileWriteError.
std::filesystem::path writeWithoutReplacing(const std::filesystem::path& folder, const QString& filename,
                                            const QByteArray& bytes);

// A fabricator of the process's own, with the shared objects it needs, for when no running
// instance answers. Called at most once.
using LocalFabricatorFactory = std::function<std::shared_ptr<PartFabricating>()>;

// Runs the command: through the running instance's service on `bus` when one owns the name, else
// in this process with the factory's fabricator. The file goes into the output folder, the dialog
// to `out`, a failure's French text to `err`. Gives the exit status: 0, or 1 on failure. `input`
// serves to ask for a missing description when `inputIsTerminal`. Runs an event loop until done.
int runAutomationCommand(const AutomationCommand& command, QDBusConnection bus, const LocalFabricatorFactory& local,
                         QTextStream& input, bool inputIsTerminal, QTextStream& out, QTextStream& err);

// The application's standard objects (settings, keyring, printer profiles, generator, project
// store) behind one fabricator, as the start-up makes them, without any window.
std::shared_ptr<PartFabricating> makeStandaloneFabricator();

// What the program's `main` calls first, once the application object exists: when the arguments
// ask for an automation action, runs it on the session bus and gives the exit status; otherwise
// nothing, and the application starts as usual.
std::optional<int> runAutomationCommandLine(const QStringList& arguments);

}  // namespace zelto

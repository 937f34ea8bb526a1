#pragma once

#include <exception>
#include <optional>

#include <QLoggingCategory>
#include <QString>

class QSqlError;

namespace zelto {

// Where the system's and the database's own words for a failure go ("zelto.failures"): the
// session's log for the windows; the command line keeps its standard error for the French text
// and leaves them out unless QT_LOGGING_RULES asks for them.
Q_DECLARE_LOGGING_CATEGORY(failureLog)

class FileWriteError;

// What the application was doing with a file when the system refused.
enum class FileOperation { reading, writing };

// The French words for why a file could not be read or written, from the system's error number:
// a clause that starts in lower case and ends with a full stop. The words of writing follow
// "L’enregistrement a échoué : " or "Impossible d’écrire « … » : ", those of reading follow
// "Impossible de lire ce fichier : ". `path` names the file (it may be empty). A write names the
// folder that refused it, and tells a folder that does not exist from a file in its place and from
// a folder of the system's that makes no files (/proc). The system's own text goes to the log only.
QString systemFailureCause(int code, FileOperation operation, const QString& path = {});

// Why no new file can be made in `folder` (or, while it does not exist, in the nearest folder above
// it, where it would be made), asked of the system now: the words of a write refused with that
// error (a read-only disk, the lack of a right, …); nothing when a file could be made there.
std::optional<QString> folderWriteRefusal(const QString& folder);

// The words for a file that could not be written.
QString fileWriteFailureCause(const FileWriteError& error);

// The words for whatever a file write threw: a FileWriteError's cause, the lack of memory, or
// words that say no more than that the file could not be written (the text thrown is logged).
QString writeFailureCause(const std::exception& error);

// What is wrong with a projects' file that SQLite cannot read as a sound database of projects.
enum class ProjectStoreDamage {
  damaged,  // pages that are not what SQLite wrote
  foreign,  // no SQLite database, or one of another program
};

// The damage `error` says the projects' file has; nothing when the failure says nothing of the
// file's content (a full disk, a busy file, …).
std::optional<ProjectStoreDamage> projectStoreDamage(const QSqlError& error);

// The words for a projects' file found damaged or foreign; they name the file at `databasePath`
// (or "le fichier de vos projets" without a path).
QString projectStoreDamageCause(ProjectStoreDamage damage, const QString& databasePath = {});

// The words for a failure of the projects' SQLite database, from SQLite's result code: a full
// disk, a read-only, damaged or foreign file (`projectStoreDamageCause`), a file busy in another
// program, … SQLite reports some writes refused for want of room as input-output errors (its
// shared-memory file cannot grow): with the database's path, such an error on a disk with almost
// no room left is told as a full disk. The driver's text goes to the log only.
QString projectStoreFailureCause(const QSqlError& error, const QString& databasePath = {});

}  // namespace zelto

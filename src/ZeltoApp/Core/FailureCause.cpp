#include "ZeltoApp/Core/FailureCause.hpp"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoFoundation/Files/FileWriteError.hpp"

namespace zelto {

Q_LOGGING_CATEGORY(failureLog, "zelto.failures")

namespace failureCauseDetail {

QString diskFull() { return appText("le disque est plein. Libérez de la place, puis réessayez."); }

QString folderOf(const QString& path) {
  if (path.isEmpty()) return {};
  const std::filesystem::path folder = std::filesystem::path(path.toStdString()).parent_path();
  return folder.empty() ? QString() : QString::fromStdString(folder.string());
}

// SQLite's primary result codes (the low byte of an extended code).
enum SqliteCode {
  sqlitePerm = 3,
  sqliteBusy = 5,
  sqliteLocked = 6,
  sqliteNoMem = 7,
  sqliteReadOnly = 8,
  sqliteIoErr = 10,
  sqliteCorrupt = 11,
  sqliteFull = 13,
  sqliteCantOpen = 14,
  sqliteTooBig = 18,
  sqliteAuth = 23,
  sqliteNotADb = 26,
};

// The code of a failure whose error lost it on the way (Qt's commit and rollback keep only the
// text), from SQLite's own fixed wording of each code.
int codeFromText(const QString& text) {
  const struct {
    const char* words;
    int code;
  } known[] = {
      {"database or disk is full", sqliteFull},
      {"readonly database", sqliteReadOnly},
      {"database disk image is malformed", sqliteCorrupt},
      {"file is not a database", sqliteNotADb},
      {"database is locked", sqliteBusy},
      {"database table is locked", sqliteLocked},
      {"unable to open database file", sqliteCantOpen},
      {"disk I/O error", sqliteIoErr},
  };
  for (const auto& entry : known) {
    if (text.contains(QLatin1String(entry.words))) return entry.code;
  }
  return 0;
}

// SQLite's primary result code of `error`, 0 when it tells none.
int resultCode(const QSqlError& error) {
  bool numeric = false;
  const int code = error.nativeErrorCode().toInt(&numeric) & 0xFF;
  return numeric && code != 0 ? code : codeFromText(error.databaseText());
}

// Whether the file system of `folder` has less room left than a few pages of the database.
bool hasAlmostNoRoom(const QString& folder) {
  if (folder.isEmpty()) return false;
  struct statvfs room {};
  if (::statvfs(folder.toStdString().c_str(), &room) != 0) return false;
  constexpr unsigned long long fewPages = 64 * 1024;
  return static_cast<unsigned long long>(room.f_bavail) * room.f_frsize < fewPages;
}

// The words for a folder that the system says is not there to take a file: it is missing, a file
// stands at its place or above it, or it is there but makes no files of its own (a folder of the
// system's, such as /proc).
QString missingFolderCause(const QString& folder) {
  if (folder.isEmpty()) return appText("le dossier n’existe pas.");
  for (QString above = folder; !above.isEmpty();) {
    const QFileInfo found(above);
    if (found.exists()) {
      if (!found.isDir()) return appText("« %1 » n’est pas un dossier.", above);
      if (above == folder) return appText("le dossier « %1 » ne peut pas recevoir de fichiers.", folder);
      break;
    }
    const QString parent = folderOf(above);
    above = parent == above ? QString() : parent;
  }
  return appText("le dossier « %1 » n’existe pas.", folder);
}

// The words for `code`, the system's refusal to read or write a file in `folder` (empty when the
// folder is not known).
QString causeInFolder(int code, FileOperation operation, const QString& folder) {
  const bool reading = operation == FileOperation::reading;
  switch (code) {
    case ENOSPC:
    case EDQUOT:
      return diskFull();
    case EROFS:
      return appText("le disque est en lecture seule.");
    case ENOENT:
    case ENOTDIR:
      return reading ? appText("il est introuvable.") : missingFolderCause(folder);
    case EACCES:
    case EPERM:
      if (reading) return appText("vous n’avez pas le droit de le lire.");
      return folder.isEmpty() ? appText("vous n’avez pas le droit d’écrire dans ce dossier.")
                              : appText("vous n’avez pas le droit d’écrire dans le dossier « %1 ».", folder);
    case ENAMETOOLONG:
      return appText("le nom du fichier est trop long.");
    case EISDIR:
      return appText("un dossier porte ce nom.");
    case EEXIST:
      return appText("un fichier porte déjà ce nom.");
    case EIO:
      return appText("le disque a signalé une erreur de lecture ou d’écriture.");
    case ENOMEM:
      return appText("la mémoire manque.");
    case EFBIG:
      return appText("le fichier est trop grand pour ce disque.");
    default:
      return reading ? appText("le système a refusé la lecture (erreur %1).", QString::number(code))
                     : appText("le système a refusé l’écriture (erreur %1).", QString::number(code));
  }
}

}  // namespace failureCauseDetail

using namespace failureCauseDetail;

QString systemFailureCause(int code, FileOperation operation, const QString& path) {
  qCWarning(failureLog).noquote() << (operation == FileOperation::reading ? "Reading" : "Writing") << path
                                  << "failed:" << QString::fromStdString(std::generic_category().message(code));
  return causeInFolder(code, operation, folderOf(path));
}

std::optional<QString> folderWriteRefusal(const QString& folder) {
  // A folder not made yet would be made in the nearest one above it that exists.
  for (QString asked = folder; !asked.isEmpty();) {
    if (::access(QFile::encodeName(asked).constData(), W_OK | X_OK) == 0) return std::nullopt;
    const int code = errno;
    const QString parent = folderOf(asked);
    if (code != ENOENT || parent.isEmpty() || parent == asked) {
      qCWarning(failureLog).noquote() << "The folder" << asked << "takes no new file:"
                                      << QString::fromStdString(std::generic_category().message(code));
      return causeInFolder(code, FileOperation::writing, code == ENOENT ? folder : asked);
    }
    asked = parent;
  }
  return std::nullopt;
}

QString fileWriteFailureCause(const FileWriteError& error) {
  return systemFailureCause(error.code(), FileOperation::writing, QString::fromStdString(error.path()));
}

QString writeFailureCause(const std::exception& error) {
  if (const auto* write = dynamic_cast<const FileWriteError*>(&error)) return fileWriteFailureCause(*write);
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return appText("la mémoire manque.");
  qCWarning(failureLog).noquote() << "Writing failed:" << QString::fromUtf8(error.what());
  return appText("le fichier n’a pas pu être écrit.");
}

std::optional<ProjectStoreDamage> projectStoreDamage(const QSqlError& error) {
  switch (resultCode(error)) {
    case sqliteCorrupt:
      return ProjectStoreDamage::damaged;
    case sqliteNotADb:
      return ProjectStoreDamage::foreign;
    default:
      return std::nullopt;
  }
}

QString projectStoreDamageCause(ProjectStoreDamage damage, const QString& databasePath) {
  if (databasePath.isEmpty()) {
    return damage == ProjectStoreDamage::damaged
               ? appText("le fichier de vos projets est abîmé.")
               : appText("le fichier de vos projets n’est pas une base de projets de Zelto.");
  }
  const QString file = QDir::toNativeSeparators(databasePath);
  return damage == ProjectStoreDamage::damaged
             ? appText("le fichier %1 est abîmé.", file)
             : appText("le fichier %1 n’est pas une base de projets de Zelto.", file);
}

QString projectStoreFailureCause(const QSqlError& error, const QString& databasePath) {
  qCWarning(failureLog).noquote() << "The projects' database failed:" << error.nativeErrorCode() << error.databaseText()
                                  << error.driverText();
  int code = resultCode(error);
  if ((code == sqliteIoErr || code == sqliteCantOpen) && hasAlmostNoRoom(folderOf(databasePath))) code = sqliteFull;
  switch (code) {
    case sqliteFull:
      return diskFull();
    case sqliteReadOnly:
      return appText("le fichier de vos projets est en lecture seule.");
    case sqliteCorrupt:
      return projectStoreDamageCause(ProjectStoreDamage::damaged, databasePath);
    case sqliteNotADb:
      return projectStoreDamageCause(ProjectStoreDamage::foreign, databasePath);
    case sqliteBusy:
    case sqliteLocked:
      return appText("le fichier de vos projets est occupé par un autre programme. Réessayez dans un instant.");
    case sqlitePerm:
    case sqliteAuth:
      return appText("vous n’avez pas le droit d’utiliser le fichier de vos projets.");
    case sqliteCantOpen:
      // SQLite says no more than this when the folder refuses the file or its journal.
      return folderWriteRefusal(folderOf(databasePath))
          .value_or(appText("le fichier de vos projets ne peut pas être ouvert."));
    case sqliteIoErr:
      return appText("le disque a signalé une erreur de lecture ou d’écriture.");
    case sqliteNoMem:
      return appText("la mémoire manque.");
    case sqliteTooBig:
      return appText("le projet est trop grand pour être enregistré.");
    default:
      return appText("la base de vos projets a refusé l’opération (erreur %1).",
                     code != 0 ? QString::number(code) : QStringLiteral("?"));
  }
}

}  // namespace zelto

#include "ZeltoApp/Core/FailureCause.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include "ZeltoApp/Core/AppError.hpp"
#include "ZeltoApp/Core/ProjectDatabase.hpp"
#include "ZeltoApp/Support/MountedDisk.hpp"
#include "ZeltoApp/Support/UnwritableFolder.hpp"
#include "ZeltoFoundation/Files/AtomicWrite.hpp"
#include "ZeltoFoundation/Files/FileWriteError.hpp"

namespace zelto::failureCauseTests {

namespace fs = std::filesystem;

const QString saveFailed = QStringLiteral("L’enregistrement a échoué : ");

// The words of the failure of writing a file into `folder`, or nothing when the write was made.
std::optional<QString> writeFailure(const fs::path& folder) {
  try {
    atomicWrite(folder / "Bac.stl", std::vector<std::uint8_t>{'s', 't', 'l'});
  } catch (const FileWriteError& error) {
    return fileWriteFailureCause(error);
  }
  return std::nullopt;
}

// The words of the failure of opening the project store at `path`, or nothing when it opened.
std::optional<QString> openingFailure(const QString& path) {
  const std::variant<ProjectDatabase, AppError> opened = ProjectDatabase::open(path);
  if (const AppError* error = std::get_if<AppError>(&opened)) return error->description();
  return std::nullopt;
}

// A write into something that cannot take the file says what that something is.
TEST(FailureCauseTests, AWriteSaysWhatStandsInPlaceOfTheFolder) {
  QTemporaryDir temporary;
  const fs::path root = temporary.path().toStdString();
  std::ofstream(root / "fichier") << "x";
  const QString file = QString::fromStdString((root / "fichier").string());
  const struct {
    fs::path folder;
    QString cause;
  } rows[] = {
      {root / "absent", QStringLiteral("le dossier « %1/absent » n’existe pas.").arg(temporary.path())},
      {root / "absent" / "sous", QStringLiteral("le dossier « %1/absent/sous » n’existe pas.").arg(temporary.path())},
      {root / "fichier", QStringLiteral("« %1 » n’est pas un dossier.").arg(file)},
      {root / "fichier" / "sous", QStringLiteral("« %1 » n’est pas un dossier.").arg(file)},
      {"/proc", QStringLiteral("le dossier « /proc » ne peut pas recevoir de fichiers.")},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(writeFailure(row.folder), row.cause) << row.folder;
  }
}

// A store the data folder cannot hold names the folder that refuses it, or the read-only disk.
TEST(FailureCauseTests, AStoreThatCannotBeMadeNamesTheFolderThatRefusesIt) {
  QTemporaryDir temporary;
  std::optional<testing::UnwritableFolder> unwritable(std::in_place, temporary.path());
  if (!unwritable->held()) GTEST_SKIP() << "no way here to make a folder refuse new files";
  const QString refused =
      saveFailed + QStringLiteral("vous n’avez pas le droit d’écrire dans le dossier « %1 ».").arg(temporary.path());
  EXPECT_EQ(openingFailure(temporary.filePath("projects.sqlite")), refused);
  // The data folder not made yet would have been made in the refusing one.
  EXPECT_EQ(openingFailure(temporary.filePath("zelto/projects.sqlite")), refused);
  EXPECT_EQ(folderWriteRefusal(temporary.filePath("zelto/plus/bas")),
            QStringLiteral("vous n’avez pas le droit d’écrire dans le dossier « %1 ».").arg(temporary.path()));
  EXPECT_EQ(writeFailure(temporary.path().toStdString()),
            QStringLiteral("vous n’avez pas le droit d’écrire dans le dossier « %1 ».").arg(temporary.path()));
  unwritable.reset();
  EXPECT_EQ(folderWriteRefusal(temporary.filePath("zelto")), std::nullopt);
  EXPECT_EQ(openingFailure(temporary.filePath("projects.sqlite")), std::nullopt);
}

// A disk the system turned read-only, with a store on it or without one yet.
TEST(FailureCauseTests, AStoreOnAReadOnlyDiskSaysSo) {
  testing::MountedDisk disk("size=4m,mode=0700");
  if (!disk.mounted()) GTEST_SKIP() << "no small file system can be mounted here (" << disk.refusal() << ")";
  const QString folder = QString::fromStdString(disk.path().string());
  ASSERT_TRUE(QDir().mkpath(folder + "/vide"));
  ASSERT_TRUE(QDir().mkpath(folder + "/rempli"));
  ASSERT_EQ(openingFailure(folder + "/rempli/projects.sqlite"), std::nullopt);
  ASSERT_TRUE(disk.makeReadOnly());
  const QString readOnly = QStringLiteral("le disque est en lecture seule.");
  const struct {
    QString path;
    QString failure;
  } rows[] = {
      {folder + "/vide/projects.sqlite", saveFailed + readOnly},
      {folder + "/absent/projects.sqlite", saveFailed + readOnly},
      {folder + "/rempli/projects.sqlite", QStringLiteral("Impossible de lire vos projets : ") + readOnly},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(openingFailure(row.path), row.failure) << row.path.toStdString();
  }
  EXPECT_EQ(writeFailure(disk.path() / "vide"), readOnly);
}

}  // namespace zelto::failureCauseTests

#include "ZeltoApp/Export/ExportSheetModel.hpp"

#include <new>

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/FailureCause.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Export/SlicerHandOff.hpp"
#include "ZeltoExport/ExportError.hpp"
#include "ZeltoExport/Meshes/ZipArchive.hpp"
#include "ZeltoFoundation/Files/FileWriteError.hpp"
#include "ZeltoGeometry/GeometryError.hpp"

namespace zelto {

namespace fs = std::filesystem;

namespace {

constexpr const char* formatKey = "export.format";
constexpr const char* unitKey = "export.unit";
constexpr const char* includesDesignKey = "export.includesDesign";
constexpr const char* opensSlicerKey = "export.opensSlicer";
constexpr const char* addsToDruvelKey = "export.addsToDruvel";

bool storedFlag(const UserDefaults& defaults, const char* key, bool fallback) {
  const std::optional<QString> text = defaults.string(key);
  if (text == QStringLiteral("true")) {
    return true;
  }
  if (text == QStringLiteral("false")) {
    return false;
  }
  return fallback;
}

ExportFormat storedFormat(const UserDefaults& defaults) {
  const std::optional<QString> text = defaults.string(formatKey);
  const std::optional<ExportFormat> format = text ? exportFormatFromRawValue(text->toStdString()) : std::nullopt;
  return format.value_or(ExportFormat::threeMF);
}

LengthUnit storedUnit(const UserDefaults& defaults) {
  const std::optional<QString> text = defaults.string(unitKey);
  for (LengthUnit unit : allLengthUnits) {
    if (text && text->toStdString() == rawValue(unit)) {
      return unit;
    }
  }
  return LengthUnit::millimeters;
}

StatusLevel statusLevel(PrintFinding::Level level) {
  switch (level) {
    case PrintFinding::Level::info:
      return StatusLevel::info;
    case PrintFinding::Level::warning:
      return StatusLevel::warning;
    case PrintFinding::Level::blocking:
      return StatusLevel::blocking;
  }
  return StatusLevel::info;
}

}  // namespace

QString exportFailureCause(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const GeometryError& error) {
    return QString::fromStdString(error.description());
  } catch (const ExportError& error) {
    if (const std::optional<TechnicalDrawing::Failure> drawing = error.drawingFailure()) {
      return *drawing == TechnicalDrawing::Failure::emptyMesh ? appText("la pièce est vide.")
                                                              : appText("le document PDF n’a pas pu être créé.");
    }
    return appText("la pièce contient des sommets ou des faces que ce format ne peut pas enregistrer.");
  } catch (const ZipArchive::Failure&) {
    return appText("la pièce est trop grande pour un fichier 3MF.");
  } catch (const std::bad_alloc&) {
    return appText("la mémoire manque pour construire le fichier.");
  } catch (const std::exception& error) {
    return writeFailureCause(error);
  } catch (...) {
    return appText("une erreur inconnue est survenue.");
  }
}

std::optional<DesktopApplication> druvelApplicationURL(DesktopApplications& desktop) {
  return desktop.findApplication(druvelDesktopId);
}

bool druvelIsInstalled(DesktopApplications& desktop) { return druvelApplicationURL(desktop).has_value(); }

void openExportedFile(const fs::path& file, const std::optional<fs::path>& slicer, DesktopApplications& desktop) {
  try {
    if (file.extension() == ".3mf" && slicer) {
      if (const std::optional<DesktopApplication> application = desktop.application(*slicer)) {
        desktop.open({file}, *application);
        return;
      }
    }
    desktop.openWithDefault(file);
  } catch (const DesktopLaunchError&) {
    // The file is saved; the user sees the application not opening.
  }
}

void addToDruvel(const fs::path& file, DesktopApplications& desktop) {
  const std::optional<DesktopApplication> druvel = druvelApplicationURL(desktop);
  if (!druvel) {
    return;
  }
  try {
    desktop.open({file}, *druvel);
  } catch (const DesktopLaunchError&) {
    // As for the slicer: the file is saved, the hand-off is not reported.
  }
}

QString exportFailureText(const std::exception_ptr& failure) {
  return appText("Export impossible : %1", exportFailureCause(failure));
}

struct ExportSheetModel::BuildResult {
  ExportFormat format;
  std::optional<ExportFile> file;
  std::exception_ptr failure;
};

ExportSheetModel::ExportSheetModel(ExportSource source, QString summary, UserDefaults& defaults,
                                   DesktopApplications& desktop, QObject* parent)
    : QObject(parent),
      source_(std::move(source)),
      summary_(std::move(summary)),
      defaults_(defaults),
      desktop_(desktop),
      format_(storedFormat(defaults)),
      unit_(storedUnit(defaults)),
      includesDesign_(storedFlag(defaults, includesDesignKey, true)),
      opensSlicer_(storedFlag(defaults, opensSlicerKey, false)),
      addsToDruvel_(storedFlag(defaults, addsToDruvelKey, false)) {
  lookUpApplications();
  // A slicer chosen in the settings while the sheet is open shows at once.
  connect(&defaults_, &UserDefaults::changed, this, [this](const QString& key) {
    if (key == QLatin1String(slicerApplicationKey)) {
      lookUpApplications();
      emit changed();
    }
  });
}

ExportSheetModel::~ExportSheetModel() = default;

QString ExportSheetModel::headerText() const {
  return appText("Exporter « %1 »", QString::fromStdString(source_.title));
}

void ExportSheetModel::setFormat(ExportFormat format) {
  defaults_.setString(formatKey, QString::fromUtf8(rawValue(format).data(), rawValue(format).size()));
  if (format == format_) {
    return;
  }
  format_ = format;
  lookUpApplications();
  emit changed();
}

void ExportSheetModel::setUnit(LengthUnit unit) {
  defaults_.setString(unitKey, QString::fromUtf8(rawValue(unit).data(), rawValue(unit).size()));
  if (unit != unit_) {
    unit_ = unit;
    emit changed();
  }
}

void ExportSheetModel::storeFlag(const char* key, bool on) {
  defaults_.setString(key, on ? QStringLiteral("true") : QStringLiteral("false"));
}

void ExportSheetModel::setIncludesDesign(bool on) {
  storeFlag(includesDesignKey, on);
  if (on != includesDesign_) {
    includesDesign_ = on;
    emit changed();
  }
}

void ExportSheetModel::setOpensSlicer(bool on) {
  storeFlag(opensSlicerKey, on);
  if (on != opensSlicer_) {
    opensSlicer_ = on;
    emit changed();
  }
}

void ExportSheetModel::setAddsToDruvel(bool on) {
  storeFlag(addsToDruvelKey, on);
  if (on != addsToDruvel_) {
    addsToDruvel_ = on;
    emit changed();
  }
}

void ExportSheetModel::setOrientation(ExportOrientation orientation) {
  if (orientation != orientation_) {
    orientation_ = orientation;
    emit changed();
  }
}

bool ExportSheetModel::offersOrientationChoice() const {
  return source_.report.orientation.has_value() && !source_.report.orientation->isCurrent;
}

QString ExportSheetModel::fixedOrientationText() { return appText("Telle qu’affichée (conseillée)"); }

ExportSheetModel::Printability ExportSheetModel::printability() const {
  const std::vector<PrintFinding>& findings = source_.report.findings;
  if (findings.empty()) {
    return {StatusLevel::ok, appText("Aucun problème d’impression détecté."), {}, std::nullopt};
  }
  const PrintFinding& first = findings.front();
  Printability printability{statusLevel(first.level), QString::fromStdString(first.title.string()),
                            QString::fromStdString(first.solution.string()), std::nullopt};
  const std::size_t others = findings.size() - 1;
  if (others == 1) {
    printability.moreFindings = appText("Et 1 autre constat dans la barre d’état.");
  } else if (others > 1) {
    printability.moreFindings = appText("Et %1 autres constats dans la barre d’état.", QString::number(others));
  }
  return printability;
}

std::optional<QString> ExportSheetModel::slicerToggleText() const {
  if (format_ == ExportFormat::drawing || !slicerApplication_) {
    return std::nullopt;
  }
  return appText("Ouvrir dans le trancheur par défaut (%1)", QString::fromStdString(slicerApplication_->name));
}

QString ExportSheetModel::druvelToggleText() { return appText("Ajouter à Druvel"); }

QString ExportSheetModel::druvelHelpText() {
  return appText("Druvel catalogue le fichier là où vous l’enregistrez ; gardez-le dans un dossier durable.");
}

QString ExportSheetModel::defaultFileName() const { return QString::fromStdString(exportFileName(source_.title)); }

void ExportSheetModel::lookUpApplications() {
  // Both look-ups read the desktop's files: they are made when the choices change, not at every
  // repaint.
  slicerApplication_.reset();
  if (format_ != ExportFormat::drawing) {
    if (format_ == ExportFormat::threeMF) {
      if (const std::optional<fs::path> chosen = slicerApplicationURL(defaults_)) {
        slicerApplication_ = desktop_.application(*chosen);
      }
    }
    if (!slicerApplication_) {
      slicerApplication_ = desktop_.defaultApplication(mimeType(format_));
    }
  }
  druvel_ = druvelApplicationURL(desktop_);
}

void ExportSheetModel::export_() {
  if (isBuilding_) {
    return;
  }
  isBuilding_ = true;
  failure_.reset();
  emit changed();
  const ExportOptions options{format_, orientation_, unit_, includesDesign_};
  auto* watcher = new QFutureWatcher<BuildResult>(this);
  connect(watcher, &QFutureWatcher<BuildResult>::finished, this, [this, watcher] {
    watcher->deleteLater();
    applyBuild(watcher->result());
  });
  // The build works on its own copy: the sheet may close, and the window change its part, before
  // it ends. A closed sheet takes its watcher with it, and the result goes nowhere.
  watcher->setFuture(QtConcurrent::run([source = source_, options]() -> BuildResult {
    try {
      return {options.format, ExportFile{source.data(options)}, nullptr};
    } catch (...) {
      return {options.format, std::nullopt, std::current_exception()};
    }
  }));
}

void ExportSheetModel::applyBuild(const BuildResult& result) {
  isBuilding_ = false;
  if (result.file) {
    file_ = result.file;
    fileFormat_ = result.format;
    isSaving_ = true;
    emit changed();
    emit saveRequested();
    return;
  }
  failure_ = exportFailureText(result.failure);
  emit changed();
}

void ExportSheetModel::save(const fs::path& path) {
  if (!file_) {
    return;
  }
  try {
    file_->write(path);
  } catch (const FileWriteError& error) {
    finishExport(appText("Impossible d’écrire « %1 » : ", QString::fromStdString(path.string())) +
                 fileWriteFailureCause(error));
    return;
  }
  finishExport(path);
}

void ExportSheetModel::cancelSave() {
  isSaving_ = false;
  file_.reset();
  emit changed();
}

void ExportSheetModel::finishExport(const std::variant<fs::path, QString>& outcome) {
  isSaving_ = false;
  if (const QString* failure = std::get_if<QString>(&outcome)) {
    failure_ = *failure;
    emit changed();
    return;
  }
  const fs::path& saved = std::get<fs::path>(outcome);
  // What was saved decides, not a choice changed meanwhile: a drawing always opens.
  const ExportFormat format = file_ ? fileFormat_ : format_;
  file_.reset();
  if (opensSlicer_ || format == ExportFormat::drawing) {
    openExportedFile(saved, slicerApplicationURL(defaults_), desktop_);
  }
  if (addsToDruvel_ && format != ExportFormat::drawing) {
    addToDruvel(saved, desktop_);
  }
  emit changed();
  emit closeRequested();
}

}  // namespace zelto

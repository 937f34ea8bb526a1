#pragma once

#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>
#include <variant>

#include <QObject>
#include <QString>

#include "ZeltoApp/Export/DesktopApplications.hpp"
#include "ZeltoApp/Export/ExportModel.hpp"
#include "ZeltoDesignSystem/StatusLevel.hpp"

namespace zelto {

class UserDefaults;

// The desktop entry of the companion application that catalogues exported files.
inline constexpr std::string_view druvelDesktopId = "io.zelto.Druvel.desktop";

// Druvel as the desktop knows it, or nothing when it is not installed.
std::optional<DesktopApplication> druvelApplicationURL(DesktopApplications& desktop);
bool druvelIsInstalled(DesktopApplications& desktop);

// Opens a saved file: a ".3mf" file in the chosen slicer when there is one, anything else in the
// desktop's default application. A failure to start is not reported: the file is saved already.
void openExportedFile(const std::filesystem::path& file, const std::optional<std::filesystem::path>& slicer,
                      DesktopApplications& desktop);

// Hands a saved file to Druvel; nothing when Druvel is not installed or does not start.
void addToDruvel(const std::filesystem::path& file, DesktopApplications& desktop);

// The sentence the export sheet shows for a failed build: "Export impossible : " and the cause.
QString exportFailureText(const std::exception_ptr& failure);

// The state of the export sheet: the user's choices (kept in the user defaults from one export to
// the next, except the orientation), the texts and what is shown or enabled, and the building,
// saving and hand-off of the file. Lives on the user's thread; only the file's bytes are built
// elsewhere, on a copy of the source.
class ExportSheetModel : public QObject {
  Q_OBJECT

 public:
  // The summary of the printability of the part: the first finding, or an all-clear.
  struct Printability {
    StatusLevel level = StatusLevel::ok;
    QString title;     // the all-clear text without findings
    QString solution;  // empty without findings
    std::optional<QString> moreFindings;
  };

  ExportSheetModel(ExportSource source, QString summary, UserDefaults& defaults, DesktopApplications& desktop,
                   QObject* parent = nullptr);
  ~ExportSheetModel() override;

  const ExportSource& source() const { return source_; }
  QString headerText() const;
  const QString& summary() const { return summary_; }

  ExportFormat format() const { return format_; }
  void setFormat(ExportFormat format);
  LengthUnit unit() const { return unit_; }
  void setUnit(LengthUnit unit);
  bool includesDesign() const { return includesDesign_; }
  void setIncludesDesign(bool on);
  bool opensSlicer() const { return opensSlicer_; }
  void setOpensSlicer(bool on);
  bool addsToDruvel() const { return addsToDruvel_; }
  void setAddsToDruvel(bool on);
  ExportOrientation orientation() const { return orientation_; }
  void setOrientation(ExportOrientation orientation);

  // False when the report suggests no other face: the sheet then shows `fixedOrientationText`.
  bool offersOrientationChoice() const;
  static QString fixedOrientationText();
  Printability printability() const;

  bool unitEnabled() const { return format_ != ExportFormat::drawing; }
  bool includesDesignEnabled() const { return format_ == ExportFormat::threeMF; }
  // The slicer toggle's label, or nothing when the toggle is hidden.
  std::optional<QString> slicerToggleText() const;
  bool showsDruvelToggle() const { return format_ != ExportFormat::drawing && druvel_.has_value(); }
  static QString druvelToggleText();
  static QString druvelHelpText();

  bool isBuilding() const { return isBuilding_; }
  bool isSaving() const { return isSaving_; }
  const std::optional<QString>& failure() const { return failure_; }
  // The built file waiting for its place, while saving, and the format it was built in: the
  // choice may have changed while it was built.
  const std::optional<ExportFile>& file() const { return file_; }
  ExportFormat fileFormat() const { return fileFormat_; }
  // The name the save dialog proposes, without extension.
  QString defaultFileName() const;

  // Builds the file's bytes with the current choices, away from the user's thread; ignored while a
  // build runs. Success asks for the file's place (`saveRequested`); failure shows its text.
  void export_();
  // Writes the built file where the user chose, then finishes the export.
  void save(const std::filesystem::path& path);
  // The save dialog closed without a choice: the sheet is idle again.
  void cancelSave();
  // After saving: a failure text stays shown; a saved file is opened or handed on as chosen and
  // the sheet closes.
  void finishExport(const std::variant<std::filesystem::path, QString>& outcome);

 signals:
  void changed();
  void saveRequested();
  void closeRequested();

 private:
  struct BuildResult;

  void lookUpApplications();
  void storeFlag(const char* key, bool on);
  void applyBuild(const BuildResult& result);

  ExportSource source_;
  QString summary_;
  UserDefaults& defaults_;
  DesktopApplications& desktop_;
  ExportFormat format_;
  LengthUnit unit_;
  bool includesDesign_;
  bool opensSlicer_;
  bool addsToDruvel_;
  ExportOrientation orientation_ = ExportOrientation::suggested;
  bool isBuilding_ = false;
  bool isSaving_ = false;
  std::optional<QString> failure_;
  std::optional<ExportFile> file_;
  ExportFormat fileFormat_ = ExportFormat::threeMF;
  std::optional<DesktopApplication> slicerApplication_;
  std::optional<DesktopApplication> druvel_;
};

}  // namespace zelto

#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include <QDialog>
#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include "ZeltoApp/Photo/PhotoDesigns.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

namespace zelto {

class DesktopApplications;
class MainViewModel;
class UserDefaults;

// What a main window shows over itself: the photo, export and outline sheets, the open and save
// panels and the alerts (an error, a received printer profile, a part no slicer would open). Each
// is window-modal and shown without blocking; closing it resets what asked for it. Main thread only.
class MainPresentations : public QObject {
  Q_OBJECT

 public:
  // The extensions a drop takes, compared in lower case.
  static const QStringList& droppedExtensions();
  // The first local file among `urls` whose extension a drop takes.
  static std::optional<QUrl> acceptedDrop(const QList<QUrl>& urls);
  // "<title>.zelto", or "Zelto.zelto" without a part.
  static QString proposedFileName(const MainViewModel& viewModel);

  // `desktop` may be null: the export sheet then cannot open.
  MainPresentations(MainViewModel& viewModel, QWidget& host, UserDefaults& defaults, DesktopApplications* desktop);
  ~MainPresentations() override;

  void showPhotoSheet();
  // Only while the part gives an export source: an empty sheet would have nothing to close it by.
  void showExportSheet();
  void showOpenPanel();
  void showSavePanel();
  void showSliceFailure(const QString& text);

  // The photo sheet's answer: the sheet closes at once, the part opens when the window is done.
  void openMeasuredDesign(const MeasuredDesign& design);
  // Writes the open part as a native document; a failure becomes the window's error.
  void save(const std::filesystem::path& path);

  QDialog* photoSheet() const { return photoSheet_; }
  QDialog* exportSheet() const { return exportSheet_; }
  QDialog* outlineSheet() const { return outlineSheet_; }
  QDialog* imageSheet() const { return imageSheet_; }
  QFileDialog* openPanel() const { return openPanel_; }
  QFileDialog* savePanel() const { return savePanel_; }
  QMessageBox* errorAlert() const { return errorAlert_; }
  QMessageBox* profileAlert() const { return profileAlert_; }
  QMessageBox* sliceAlert() const { return sliceAlert_; }

 signals:
  void photoSheetClosed();

 private:
  void followOutlineImport();
  void followImageOutline();
  // The sheet of the outline model `held()` gives: shown while the main model holds that model,
  // dismissed once it is replaced or gone; `release()` lets go of it when its own sheet closes.
  template <class Model, class Sheet, class Held, class Release>
  void followOutline(Held held, Release release, QPointer<QDialog>& shown, QUuid& shownID);
  void followError();
  void followImportedProfile();
  void openRecipe(const Recipe& recipe);
  QMessageBox* makeAlert(const QString& title, const QString& text);

  MainViewModel& viewModel_;
  QWidget& host_;
  UserDefaults& defaults_;
  DesktopApplications* desktop_;
  QPointer<QDialog> photoSheet_;
  QPointer<QDialog> exportSheet_;
  QPointer<QDialog> outlineSheet_;
  QUuid outlineSheetID_;
  QPointer<QDialog> imageSheet_;
  QUuid imageSheetID_;
  QPointer<QFileDialog> openPanel_;
  QPointer<QFileDialog> savePanel_;
  QPointer<QMessageBox> errorAlert_;
  QPointer<QMessageBox> profileAlert_;
  QPointer<QMessageBox> sliceAlert_;
};

}  // namespace zelto

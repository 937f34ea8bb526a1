#include "ZeltoApp/Main/MainPresentations.hpp"

#include <exception>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "ZeltoApp/Controls/WrittenText.hpp"
#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/ContentTypes.hpp"
#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"
#include "ZeltoApp/Core/FailureCause.hpp"
#include "ZeltoApp/Core/ZeltoFile.hpp"
#include "ZeltoApp/Export/ExportSheet.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Main/PartFabricator.hpp"
#include "ZeltoApp/Outlines/ImageOutlineSheet.hpp"
#include "ZeltoApp/Outlines/ImageOutlineViewModel.hpp"
#include "ZeltoApp/Outlines/OutlineImportSheet.hpp"
#include "ZeltoApp/Outlines/OutlineImportViewModel.hpp"
#include "ZeltoApp/Photo/PhotoMeasureView.hpp"

namespace zelto {

namespace mainPresentationsDetail {

constexpr int photoSheetMinimumWidth = 600;
constexpr int photoSheetMinimumHeight = 560;

// Sheets go away with their window; a sheet closed by its own controls goes at once.
template <class Dialog>
Dialog* presented(Dialog* dialog) {
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->open();
  return dialog;
}

// Only this object's own connections go: the dialog's others, among them the accessibility
// cache's watch on its destruction, must see it out. Without that watch the cache would keep an
// interface for a deleted window and hand it to the next window built at the same address, which
// screen readers would then never find.
void dismiss(QDialog* dialog, const QObject* owner) {
  if (!dialog) return;
  dialog->disconnect(owner);
  dialog->close();
  dialog->deleteLater();
}

}  // namespace mainPresentationsDetail

using namespace mainPresentationsDetail;

const QStringList& MainPresentations::droppedExtensions() {
  static const QStringList extensions = {QStringLiteral("zelto"), QStringLiteral("zeltoprofile"), QStringLiteral("svg"),
                                         QStringLiteral("dxf"),   QStringLiteral("png"),          QStringLiteral("jpg"),
                                         QStringLiteral("jpeg")};
  return extensions;
}

std::optional<QUrl> MainPresentations::acceptedDrop(const QList<QUrl>& urls) {
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    const QString extension = QFileInfo(url.toLocalFile()).suffix().toLower();
    if (droppedExtensions().contains(extension)) return url;
  }
  return std::nullopt;
}

QString MainPresentations::proposedFileName(const MainViewModel& viewModel) {
  const QString title =
      viewModel.workspace() ? QString::fromStdString(viewModel.workspace()->title().string()) : QStringLiteral("Zelto");
  return partFileName(title, ContentType::zeltoDocument().extension);
}

MainPresentations::MainPresentations(MainViewModel& viewModel, QWidget& host, UserDefaults& defaults,
                                     DesktopApplications* desktop)
    : QObject(&host), viewModel_(viewModel), host_(host), defaults_(defaults), desktop_(desktop) {
  connect(&viewModel_, &MainViewModel::outlineImportChanged, this, &MainPresentations::followOutlineImport);
  connect(&viewModel_, &MainViewModel::imageOutlineChanged, this, &MainPresentations::followImageOutline);
  connect(&viewModel_, &MainViewModel::errorChanged, this, &MainPresentations::followError);
  connect(&viewModel_, &MainViewModel::importedProfileNameChanged, this, &MainPresentations::followImportedProfile);
}

MainPresentations::~MainPresentations() = default;

void MainPresentations::showPhotoSheet() {
  if (photoSheet_) return;
  auto* sheet = new QDialog(&host_);
  sheet->setWindowTitle(PhotoMeasureView::title());
  sheet->setMinimumSize(photoSheetMinimumWidth, photoSheetMinimumHeight);
  auto* layout = new QVBoxLayout(sheet);
  layout->addWidget(new PhotoMeasureView(
      defaults_, [this](const MeasuredDesign& design) { openMeasuredDesign(design); }, sheet));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, sheet);
  buttons->button(QDialogButtonBox::Close)->setText(appText("Fermer"));
  connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
  layout->addWidget(buttons);
  connect(sheet, &QDialog::finished, this, &MainPresentations::photoSheetClosed);
  photoSheet_ = presented(sheet);
}

void MainPresentations::openMeasuredDesign(const MeasuredDesign& design) {
  if (photoSheet_) photoSheet_->close();
  // The sheet is gone before the part opens: the opening may write a project and take a while.
  QMetaObject::invokeMethod(
      &viewModel_,
      [model = QPointer<MainViewModel>(&viewModel_), design] {
        if (model) model->openMeasuredDesign(design);
      },
      Qt::QueuedConnection);
}

void MainPresentations::showExportSheet() {
  const auto& workspace = viewModel_.workspace();
  if (!workspace || !desktop_ || exportSheet_) return;
  std::optional<ExportSource> source = workspace->exportSource(currentDisplayUnit(defaults_));
  if (!source) return;
  exportSheet_ = presented(new ExportSheet(std::move(*source), viewModel_.statusText(), defaults_, *desktop_, &host_));
}

void MainPresentations::showOpenPanel() {
  if (openPanel_) return;
  auto* panel = new QFileDialog(&host_);
  panel->setOption(QFileDialog::DontUseNativeDialog);
  panel->setAcceptMode(QFileDialog::AcceptOpen);
  panel->setFileMode(QFileDialog::ExistingFile);
  panel->setNameFilters(openPanelNameFilters());
  connect(panel, &QFileDialog::fileSelected, this, [this](const QString& file) {
    if (!file.isEmpty()) viewModel_.importFile(file.toStdString());
  });
  openPanel_ = presented(panel);
}

void MainPresentations::showSavePanel() {
  if (savePanel_ || !viewModel_.workspace()) return;
  auto* panel = new QFileDialog(&host_);
  panel->setOption(QFileDialog::DontUseNativeDialog);
  panel->setAcceptMode(QFileDialog::AcceptSave);
  panel->setFileMode(QFileDialog::AnyFile);
  const QString extension = QString::fromStdString(ContentType::zeltoDocument().extension);
  panel->setNameFilter(appText("Document Zelto") + QStringLiteral(" (*.") + extension + QStringLiteral(")"));
  panel->setDefaultSuffix(extension);
  panel->selectFile(proposedFileName(viewModel_));
  connect(panel, &QFileDialog::fileSelected, this, [this](const QString& file) {
    if (!file.isEmpty()) save(file.toStdString());
  });
  savePanel_ = presented(panel);
}

void MainPresentations::save(const std::filesystem::path& path) {
  const std::optional<ZeltoDocument> document = viewModel_.currentDocument();
  if (!document) return;
  try {
    ZeltoFile{*document}.write(path);
  } catch (const std::exception& failure) {
    // A save that fails silently loses the user's work without telling them.
    viewModel_.setError(AppError::persistenceFailure(writeFailureCause(failure)));
  }
}

QMessageBox* MainPresentations::makeAlert(const QString& title, const QString& text) {
  return makeWrittenAlert(QMessageBox::Warning, title, title, text, QMessageBox::NoButton, &host_);
}

void MainPresentations::showSliceFailure(const QString& text) {
  dismiss(sliceAlert_, this);
  QMessageBox* alert = makeAlert(appText("Impossible d’ouvrir la pièce dans un trancheur"), text);
  QPushButton* exportButton = alert->addButton(appText("Exporter…"), QMessageBox::AcceptRole);
  alert->addButton(appText("Annuler"), QMessageBox::RejectRole);
  connect(alert, &QMessageBox::buttonClicked, this, [this, exportButton](QAbstractButton* button) {
    if (button == exportButton)
      QMetaObject::invokeMethod(this, &MainPresentations::showExportSheet, Qt::QueuedConnection);
  });
  sliceAlert_ = presented(alert);
}

void MainPresentations::followError() {
  dismiss(errorAlert_, this);
  const std::optional<AppError>& error = viewModel_.error();
  if (!error) return;
  QMessageBox* alert = makeAlert(error->description(), QString());
  alert->setIcon(QMessageBox::Critical);
  alert->addButton(appText("OK"), QMessageBox::RejectRole);
  connect(alert, &QDialog::finished, this, [this] { viewModel_.setError(std::nullopt); });
  errorAlert_ = presented(alert);
}

void MainPresentations::followImportedProfile() {
  dismiss(profileAlert_, this);
  const std::optional<QString>& name = viewModel_.importedProfileName();
  if (!name) return;
  QMessageBox* alert =
      makeAlert(appText("Profil d’impression ajouté"),
                appText("« %1 » rejoint vos profils, avec sa calibration. Choisissez-le dans l’onglet Impression de "
                        "l’inspecteur.",
                        *name));
  alert->setIcon(QMessageBox::Information);
  alert->addButton(appText("OK"), QMessageBox::RejectRole);
  connect(alert, &QDialog::finished, this, [this] { viewModel_.setImportedProfileName(std::nullopt); });
  profileAlert_ = presented(alert);
}

void MainPresentations::openRecipe(const Recipe& recipe) { viewModel_.openImportedRecipe(recipe); }

template <class Model, class Sheet, class Held, class Release>
void MainPresentations::followOutline(Held held, Release release, QPointer<QDialog>& shown, QUuid& shownID) {
  auto model = std::dynamic_pointer_cast<Model>(held());
  if (shown && model && model->id() == shownID) return;
  dismiss(shown, this);
  shownID = {};
  if (!model) return;
  shownID = model->id();
  auto* sheet = new Sheet(
      model, [this](const Recipe& recipe) { openRecipe(recipe); }, &host_);
  connect(sheet, &QDialog::finished, this, [held, release, id = model->id()] {
    auto current = std::dynamic_pointer_cast<Model>(held());
    if (current && current->id() == id) release();
  });
  shown = presented(sheet);
}

void MainPresentations::followOutlineImport() {
  followOutline<OutlineImportViewModel, OutlineImportSheet>([this] { return viewModel_.outlineImport(); },
                                                            [this] { viewModel_.setOutlineImport(nullptr); },
                                                            outlineSheet_, outlineSheetID_);
}

void MainPresentations::followImageOutline() {
  followOutline<ImageOutlineViewModel, ImageOutlineSheet>([this] { return viewModel_.imageOutline(); },
                                                          [this] { viewModel_.setImageOutline(nullptr); }, imageSheet_,
                                                          imageSheetID_);
}

}  // namespace zelto

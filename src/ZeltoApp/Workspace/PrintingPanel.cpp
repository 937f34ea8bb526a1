#include "ZeltoApp/Workspace/PrintingPanel.hpp"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/CurrentLocale.hpp"
#include "ZeltoApp/Core/ValueTexts.hpp"
#include "ZeltoApp/Profiles/Calibration/CalibrationAssistantDialog.hpp"
#include "ZeltoApp/Profiles/PrintProfileForm.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Profiles/ProfilePicker.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterControls.hpp"
#include "ZeltoApp/Workspace/WorkspaceStatusBar.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoDesignSystem/BusyIndicator.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/InspectorRow.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

namespace printingPanelDetail {

QVBoxLayout* stack(QWidget* widget, int spacing) {
  auto* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

void clear(QVBoxLayout& layout) {
  while (QLayoutItem* item = layout.takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
}

// The badge above the remedy, read out together.
QWidget* findingRow(const PrintFinding& finding) {
  auto* row = new QWidget;
  auto* layout = stack(row, 2);
  const QString title = QString::fromStdString(finding.title.string());
  const QString solution = QString::fromStdString(finding.solution.string());
  auto* badge = new StatusBadge(statusLevel(finding.level), title, row);
  auto* remedy = new QLabel(solution, row);
  remedy->setTextFormat(Qt::PlainText);
  remedy->setWordWrap(true);
  setSecondaryForeground(*remedy);
  layout->addWidget(badge);
  layout->addWidget(remedy);
  row->setAccessibleName(title + QStringLiteral(", ") +
                         QString::fromStdString(accessibilityName(statusLevel(finding.level))));
  row->setAccessibleDescription(solution);
  return row;
}

}  // namespace printingPanelDetail

CalibrationPresenter calibrationAssistantPresenter(UserDefaults& defaults, DesktopApplications& desktop) {
  return [&defaults, &desktop](PrintProfileStore& store, const QUuid& profileID, QWidget* parent) -> QDialog* {
    return new CalibrationAssistantDialog(store, profileID, defaults, desktop, {}, parent);
  };
}

std::vector<ModelRow> modelRows(const GeneratedModel& model, DisplayUnit unit, std::string_view localeIdentifier) {
  const auto text = [](const char* french) { return appText(french).toStdString(); };
  return {
      {text("Dimensions"), sizeText(model.bounds, unit, localeIdentifier)},
      {text("Volume"), volumeText(model.volume, localeIdentifier)},
      {text("Triangles"), localizedDecimalText(static_cast<double>(model.triangleCount), 0, localeIdentifier)},
      {text("Maillage"), text(model.isManifold ? "Fermé" : "Ouvert")},
  };
}

PrintingPanel::PrintingPanel(WorkspaceViewModel& workspace, DisplayUnit unit, CalibrationPresenter presentCalibration,
                             QWidget* parent)
    : QWidget(parent),
      workspace_(workspace),
      unit_(unit),
      presentCalibration_(std::move(presentCalibration)),
      printability_(new QWidget),
      printabilityContent_(nullptr),
      picker_(new ProfilePicker(workspace.profileStore())),
      form_(new PrintProfileForm(
          {[this] { return workspace_.printProfile(); },
           [this](const PrintProfile& settings) { workspace_.setPrintProfile(settings); }},
          [this] { calibrate(); }, unit)),
      modelSection_(new QWidget) {
  using printingPanelDetail::stack;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(16);

  auto* printabilityLayout = stack(printability_, 8);
  printabilityLayout->addWidget(new PanelSectionHeader(appText("Imprimabilité")));
  auto* content = new QWidget;
  printabilityContent_ = stack(content, 8);
  printabilityLayout->addWidget(content);
  layout->addWidget(printability_);
  layout->addWidget(picker_);
  layout->addWidget(form_);

  auto* modelLayout = stack(modelSection_, 8);
  modelLayout->addWidget(new PanelSectionHeader(appText("Modèle")));
  for (int index = 0; index < 4; ++index) {
    auto* row = new InspectorRow(QString(), QString());
    modelRows_.push_back(row);
    modelLayout->addWidget(row);
  }
  layout->addWidget(modelSection_);
  layout->addStretch(1);

  for (auto signal : {&WorkspaceViewModel::modelChanged, &WorkspaceViewModel::generationErrorChanged,
                      &WorkspaceViewModel::isGeneratingChanged}) {
    connect(&workspace_, signal, this, &PrintingPanel::refresh);
  }
  for (auto signal : {&PrintProfileStore::profilesChanged, &PrintProfileStore::activeIDChanged}) {
    connect(&workspace_.profileStore(), signal, form_, &PrintProfileForm::refresh);
  }
  refresh();
}

void PrintingPanel::setDisplayUnit(DisplayUnit unit) {
  unit_ = unit;
  form_->setDisplayUnit(unit);
  refreshModel();
}

void PrintingPanel::refresh() {
  refreshPrintability();
  refreshModel();
}

void PrintingPanel::refreshPrintability() {
  using namespace printingPanelDetail;
  clear(*printabilityContent_);
  printabilityBadge_ = nullptr;
  findingRows_.clear();
  spinner_ = nullptr;
  // The error comes first: a failed rebuild shows it while the older model is still displayed.
  if (const auto& error = workspace_.generationError()) {
    printabilityBadge_ =
        new StatusBadge(StatusLevel::blocking, appText("Échec de la génération : %1", QString::fromStdString(*error)));
    printabilityContent_->addWidget(printabilityBadge_);
  } else if (const auto& model = workspace_.model()) {
    if (model->report.findings.empty()) {
      printabilityBadge_ = new StatusBadge(StatusLevel::ok, appText("Aucun problème d’impression détecté."));
      printabilityContent_->addWidget(printabilityBadge_);
    }
    for (const PrintFinding& finding : model->report.findings) {
      findingRows_.push_back(findingRow(finding));
      printabilityContent_->addWidget(findingRows_.back());
    }
  } else if (workspace_.isGenerating()) {
    spinner_ = new BusyIndicator;
    printabilityContent_->addWidget(spinner_, 0, Qt::AlignLeading);
  }
  printabilityContent_->parentWidget()->setVisible(printabilityContent_->count() > 0);
}

void PrintingPanel::refreshModel() {
  const auto& model = workspace_.model();
  modelSection_->setVisible(model.has_value());
  if (!model) return;
  const std::vector<ModelRow> rows = modelRows(*model, unit_, currentLocaleIdentifier());
  for (std::size_t index = 0; index < rows.size(); ++index) {
    modelRows_[index]->setLabel(QString::fromStdString(rows[index].label));
    modelRows_[index]->setValue(QString::fromStdString(rows[index].value));
  }
}

void PrintingPanel::calibrate() {
  if (isCalibrating_ || !presentCalibration_) return;
  PrintProfileStore& store = workspace_.profileStore();
  QDialog* sheet = presentCalibration_(store, store.activeID(), window());
  if (!sheet) return;
  sheet_ = sheet;
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->setWindowModality(Qt::WindowModal);
  connect(sheet, &QDialog::finished, this, [this] { setCalibrating(false); });
  connect(sheet, &QObject::destroyed, this, [this] { setCalibrating(false); });
  setCalibrating(true);
  sheet->open();
}

void PrintingPanel::setCalibrating(bool calibrating) {
  if (isCalibrating_ == calibrating) return;
  isCalibrating_ = calibrating;
  emit isCalibratingChanged(calibrating);
}

}  // namespace zelto

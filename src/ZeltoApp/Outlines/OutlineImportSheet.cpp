#include "ZeltoApp/Outlines/OutlineImportSheet.hpp"

#include <utility>

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ZeltoApp/Outlines/ImportValueRow.hpp"
#include "ZeltoApp/Outlines/OutlineRecipeTrial.hpp"
#include "ZeltoApp/Outlines/SegmentedPicker.hpp"
#include "ZeltoApp/Shell/AppText.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"
#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

namespace outlineImportSheetDetail {

QString lengthText(double millimeters, const QLocale& locale) {
  return QString::fromStdString(localizedDecimalText(millimeters, 1, locale.name().toStdString())) + u' ' +
         appText("mm");
}

}  // namespace outlineImportSheetDetail

using namespace outlineImportSheetDetail;
using Operation = OutlineRecipe::Operation;

OutlineImportSheet::OutlineImportSheet(std::shared_ptr<OutlineImportViewModel> model, ImportHandler onImport,
                                       QWidget* parent)
    : QDialog(parent), model_(std::move(model)), onImport_(std::move(onImport)), trial_(new OutlineRecipeTrial(this)) {
  setModal(true);
  setFixedWidth(static_cast<int>(ZeltoLayout::exportSheetWidth));
  const QString title = appText("Importer « %1 »", model_->title());
  setWindowTitle(title);

  auto* column = new QVBoxLayout(this);
  const int margin = static_cast<int>(ZeltoSpacing::xLarge);
  column->setContentsMargins(margin, margin, margin, margin);
  column->setSpacing(static_cast<int>(ZeltoSpacing::large));

  auto* header = new QVBoxLayout();
  header->setSpacing(static_cast<int>(ZeltoSpacing::xSmall));
  auto* headline = new QLabel(title, this);
  headline->setFont(Font::zeltoSectionTitle());
  headline->setWordWrap(true);
  header->addWidget(headline);
  summary_ = makeSecondaryCaption(this);
  header->addWidget(summary_);
  ignored_ = makeSecondaryCaption(this);
  header->addWidget(ignored_);
  column->addLayout(header);

  form_ = new QFormLayout();
  form_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  form_->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  unitPicker_ = new SegmentedPicker(appText("Unité du fichier"), this);
  unitPicker_->addSegment(appText("Millimètres"), static_cast<int>(DrawingUnit::millimeter));
  unitPicker_->addSegment(appText("Centimètres"), static_cast<int>(DrawingUnit::centimeter));
  unitPicker_->addSegment(appText("Pouces"), static_cast<int>(DrawingUnit::inch));
  unitPicker_->setToolTip(appText("Le fichier n’indique pas son unité."));
  form_->addRow(appText("Unité du fichier"), unitPicker_);
  form_->setRowVisible(unitPicker_, model_->asksUnit());
  operationPicker_ = new SegmentedPicker(appText("Pièce"), this);
  operationPicker_->addSegment(appText("Extrusion"), static_cast<int>(Operation::extrude));
  operationPicker_->addSegment(appText("Révolution"), static_cast<int>(Operation::revolve));
  form_->addRow(appText("Pièce"), operationPicker_);
  OutlineImportViewModel* raw = model_.get();
  heightRow_ = new ImportValueRow(
      appText("Hauteur"), [raw] { return raw->height(); }, [raw](double value) { raw->setHeight(value); }, {0.1, 300},
      appText("mm"), this);
  form_->addRow(heightRow_->title(), heightRow_);
  angleRow_ = new ImportValueRow(
      appText("Angle"), [raw] { return raw->angle(); }, [raw](double value) { raw->setAngle(value); }, {0.1, 360},
      QStringLiteral("°"), this);
  form_->addRow(angleRow_->title(), angleRow_);
  column->addLayout(form_);

  note_ = makeSecondaryCaption(this);
  column->addWidget(note_);
  badge_ = new StatusBadge(StatusLevel::blocking, QString(), this);
  column->addWidget(badge_);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  cancelButton_ = new QPushButton(appText("Annuler"), this);
  cancelButton_->setAutoDefault(false);
  importButton_ = new QPushButton(appText("Importer"), this);
  importButton_->setDefault(true);
  buttons->addWidget(cancelButton_);
  buttons->addWidget(importButton_);
  column->addLayout(buttons);

  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  connect(importButton_, &QPushButton::clicked, this, &OutlineImportSheet::import);
  connect(unitPicker_, &SegmentedPicker::picked, this,
          [this](int value) { model_->setUnit(static_cast<DrawingUnit>(value)); });
  connect(operationPicker_, &SegmentedPicker::picked, this,
          [this](int value) { model_->setOperation(static_cast<Operation>(value)); });
  for (auto changed : {&OutlineImportViewModel::importedChanged, &OutlineImportViewModel::unitChanged,
                       &OutlineImportViewModel::operationChanged, &OutlineImportViewModel::heightChanged,
                       &OutlineImportViewModel::angleChanged, &OutlineImportViewModel::failureChanged}) {
    connect(raw, changed, this, [this] {
      ++changes_;
      showModel();
    });
  }
  connect(trial_, &OutlineRecipeTrial::runningChanged, this, &OutlineImportSheet::showModel);
  showModel();
}

OutlineImportSheet::~OutlineImportSheet() = default;

QString OutlineImportSheet::summaryText(const ImportedProfile& imported, const QLocale& locale) {
  const ImportedProfile::Size size = imported.size();
  const QString contours =
      appText("Contours : %1", QString::number(static_cast<qlonglong>(imported.profile.contours.size())));
  const QString extent = lengthText(size.width, locale) + QStringLiteral(" × ") + lengthText(size.height, locale);
  const QString format = QString::fromUtf8(rawValue(imported.format).data()).toUpper();
  return contours + QStringLiteral(" · ") + extent + QStringLiteral(" · ") + format;
}

bool OutlineImportSheet::showsRow(QWidget* field) const { return form_->isRowVisible(field); }

bool OutlineImportSheet::isImporting() const { return trial_->isRunning(); }

void OutlineImportSheet::import() {
  if (!importButton_->isEnabled()) return;
  std::optional<Recipe> recipe = model_->formRecipe();
  if (!recipe) return;
  const std::uint64_t changes = changes_;
  trial_->start(std::move(*recipe), [this, changes](const Recipe& built, bool builds) {
    // The user changed something meanwhile: this recipe is no longer the one asked for.
    if (changes != changes_) return;
    if (builds) {
      onImport_(built);
    } else {
      model_->refuseUnbuildable();
    }
  });
}

bool OutlineImportSheet::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) showSummary();
  return QDialog::event(event);
}

void OutlineImportSheet::showModel() {
  showSummary();
  const ImportedProfile& imported = model_->imported();
  ignored_->setVisible(!imported.ignored.empty());
  QStringList names;
  for (const std::string& name : imported.ignored) names << QString::fromStdString(name);
  ignored_->setText(appText("Éléments ignorés, sans contour utile : %1", names.join(QStringLiteral(", "))));
  unitPicker_->setValue(static_cast<int>(model_->unit()));
  const bool revolves = model_->operation() == Operation::revolve;
  operationPicker_->setValue(static_cast<int>(model_->operation()));
  form_->setRowVisible(heightRow_, !revolves);
  form_->setRowVisible(angleRow_, revolves);
  heightRow_->refresh();
  angleRow_->refresh();
  note_->setText(revolves ? appText("Le contour tourne autour de l’axe vertical x = 0 du fichier ; la pièce repose "
                                    "sur le plateau.")
                          : appText("Le contour est extrudé selon la verticale, centré sur la pièce."));
  const std::optional<QString>& failure = model_->failure();
  badge_->setVisible(failure.has_value());
  if (failure) badge_->setText(*failure);
  importButton_->setEnabled(!failure && !trial_->isRunning());
}

void OutlineImportSheet::showSummary() { summary_->setText(summaryText(model_->imported())); }

}  // namespace zelto

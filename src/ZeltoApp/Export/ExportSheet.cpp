#include "ZeltoApp/Export/ExportSheet.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ZeltoApp/Controls/WrittenText.hpp"
#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

namespace {

constexpr int spacing(double token) { return static_cast<int>(token); }

QColor findingColor(StatusLevel level) {
  switch (level) {
    case StatusLevel::warning:
      return SystemColor::orange();
    case StatusLevel::blocking:
      return SystemColor::red();
    case StatusLevel::ok:
    case StatusLevel::info:
      break;
  }
  return SystemColor::secondaryLabel();
}

}  // namespace

ExportSheet::ExportSheet(ExportSource source, QString summary, UserDefaults& defaults, DesktopApplications& desktop,
                         QWidget* parent)
    : QDialog(parent), model_(new ExportSheetModel(std::move(source), std::move(summary), defaults, desktop, this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(true);
  setWindowTitle(model_->headerText());
  setFixedWidth(spacing(ZeltoLayout::exportSheetWidth));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(spacing(ZeltoSpacing::xLarge), spacing(ZeltoSpacing::xLarge),
                             spacing(ZeltoSpacing::xLarge), spacing(ZeltoSpacing::xLarge));
  column->setSpacing(spacing(ZeltoSpacing::large));

  auto* header = new QVBoxLayout;
  header->setSpacing(spacing(ZeltoSpacing::xSmall));
  auto* title = new QLabel(model_->headerText(), this);
  title->setObjectName("exportTitle");
  title->setFont(Font::zeltoSectionTitle());
  title->setTextFormat(Qt::PlainText);
  title->setWordWrap(true);
  auto* summaryLabel = new QLabel(model_->summary(), this);
  summaryLabel->setObjectName("exportSummary");
  summaryLabel->setFont(Font::zeltoCaption());
  summaryLabel->setTextFormat(Qt::PlainText);
  summaryLabel->setWordWrap(true);
  setSecondaryForeground(*summaryLabel);
  header->addWidget(title);
  header->addWidget(summaryLabel);
  column->addLayout(header);

  auto* form = new QFormLayout;
  form->setLabelAlignment(Qt::AlignLeading | Qt::AlignTop);
  form->addRow(appText("Format"), makeFormatChoice());
  form->addRow(appText("Orientation"), makeOrientationRow());
  form->addRow(appText("Unité"), makeUnitChoice());
  column->addLayout(form);

  column->addWidget(makePrintability());

  auto* options = new QVBoxLayout;
  options->setSpacing(spacing(ZeltoSpacing::small));
  includesDesign_ = new QCheckBox(appText("Inclure le gabarit et ses paramètres dans le 3MF"), this);
  includesDesign_->setObjectName("includesDesign");
  opensSlicer_ = new QCheckBox(this);
  opensSlicer_->setObjectName("opensSlicer");
  addsToDruvel_ = new QCheckBox(ExportSheetModel::druvelToggleText(), this);
  addsToDruvel_->setObjectName("addsToDruvel");
  addsToDruvel_->setToolTip(ExportSheetModel::druvelHelpText());
  options->addWidget(includesDesign_);
  options->addWidget(opensSlicer_);
  options->addWidget(addsToDruvel_);
  column->addLayout(options);
  connect(includesDesign_, &QCheckBox::toggled, model_, &ExportSheetModel::setIncludesDesign);
  connect(opensSlicer_, &QCheckBox::toggled, model_, &ExportSheetModel::setOpensSlicer);
  connect(addsToDruvel_, &QCheckBox::toggled, model_, &ExportSheetModel::setAddsToDruvel);

  failure_ = new StatusBadge(StatusLevel::blocking, QString(), this);
  failure_->setObjectName("exportFailure");
  column->addWidget(failure_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cancelButton_ = new QPushButton(appText("Annuler"), this);
  cancelButton_->setAutoDefault(false);
  exportButton_ = new QPushButton(appText("Exporter…"), this);
  exportButton_->setDefault(true);
  buttons->addWidget(cancelButton_);
  buttons->addWidget(exportButton_);
  column->addLayout(buttons);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  connect(exportButton_, &QPushButton::clicked, model_, &ExportSheetModel::export_);

  connect(model_, &ExportSheetModel::changed, this, &ExportSheet::refresh);
  connect(model_, &ExportSheetModel::saveRequested, this, &ExportSheet::showSaveDialog);
  connect(model_, &ExportSheetModel::closeRequested, this, &QDialog::accept);
  refresh();
}

QWidget* ExportSheet::makeFormatChoice() {
  auto* box = new QWidget(this);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  formats_ = new QButtonGroup(this);
  for (ExportFormat format : allExportFormats) {
    auto* button = new QRadioButton(appText(label(format)), box);
    button->setObjectName(QStringLiteral("format.") + QString::fromUtf8(rawValue(format).data()));
    formats_->addButton(button, static_cast<int>(format));
    layout->addWidget(button);
  }
  connect(formats_, &QButtonGroup::idClicked, model_,
          [this](int id) { model_->setFormat(static_cast<ExportFormat>(id)); });
  return box;
}

QWidget* ExportSheet::makeOrientationRow() {
  if (!model_->offersOrientationChoice()) {
    auto* fixed = new QLabel(ExportSheetModel::fixedOrientationText(), this);
    fixed->setObjectName("fixedOrientation");
    return fixed;
  }
  auto* box = new QWidget(this);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  orientations_ = new QButtonGroup(this);
  for (ExportOrientation orientation : allExportOrientations) {
    auto* button = new QRadioButton(appText(label(orientation)), box);
    button->setObjectName(QStringLiteral("orientation.") + QString::fromUtf8(rawValue(orientation).data()));
    orientations_->addButton(button, static_cast<int>(orientation));
    layout->addWidget(button);
  }
  connect(orientations_, &QButtonGroup::idClicked, model_,
          [this](int id) { model_->setOrientation(static_cast<ExportOrientation>(id)); });
  return box;
}

QWidget* ExportSheet::makeUnitChoice() {
  // Two joined buttons of which one is down: a segmented control.
  unitChoice_ = new QWidget(this);
  auto* layout = new QHBoxLayout(unitChoice_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  units_ = new QButtonGroup(this);
  const std::pair<LengthUnit, const char*> choices[] = {{LengthUnit::millimeters, "Millimètres"},
                                                        {LengthUnit::inches, "Pouces"}};
  for (const auto& [unit, name] : choices) {
    auto* button = new QPushButton(appText(name), unitChoice_);
    button->setObjectName(QStringLiteral("unit.") + QString::fromUtf8(rawValue(unit).data()));
    button->setCheckable(true);
    button->setAutoDefault(false);
    units_->addButton(button, static_cast<int>(unit));
    layout->addWidget(button);
  }
  layout->addStretch(1);
  connect(units_, &QButtonGroup::idClicked, model_, [this](int id) { model_->setUnit(static_cast<LengthUnit>(id)); });
  return unitChoice_;
}

QWidget* ExportSheet::makePrintability() {
  const ExportSheetModel::Printability printability = model_->printability();
  if (printability.level == StatusLevel::ok) {
    auto* badge = new StatusBadge(StatusLevel::ok, printability.title, this);
    badge->setObjectName("printabilityBadge");
    return badge;
  }
  auto* row = new QFrame(this);
  row->setObjectName("printabilityRow");
  // The quaternary fill at half opacity, with the design system's medium radius.
  QColor fill = SystemColor::gray();
  fill.setAlphaF(0.5 * 0.18);
  row->setStyleSheet(QStringLiteral("#printabilityRow { background: rgba(%1, %2, %3, %4); border-radius: %5px; }")
                         .arg(fill.red())
                         .arg(fill.green())
                         .arg(fill.blue())
                         .arg(fill.alpha())
                         .arg(spacing(ZeltoRadius::medium)));
  auto* layout = new QHBoxLayout(row);
  const int inset = spacing(ZeltoSpacing::medium);
  layout->setContentsMargins(inset, inset, inset, inset);
  layout->setSpacing(spacing(ZeltoSpacing::small));
  auto* symbol = new QLabel(row);
  symbol->setObjectName("findingSymbol");
  const int side = QFontMetrics(font()).height();
  symbol->setPixmap(
      SymbolIcon::pixmap(symbolName(printability.level), findingColor(printability.level), side, devicePixelRatioF()));
  symbol->setAccessibleName(QString());
  layout->addWidget(symbol, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(spacing(ZeltoSpacing::xxSmall));
  auto* title = new QLabel(printability.title, row);
  title->setObjectName("findingTitle");
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  title->setWordWrap(true);
  title->setTextFormat(Qt::PlainText);
  texts->addWidget(title);
  auto* solution = new QLabel(printability.solution, row);
  solution->setObjectName("findingSolution");
  solution->setWordWrap(true);
  solution->setTextFormat(Qt::PlainText);
  setSecondaryForeground(*solution);
  texts->addWidget(solution);
  if (printability.moreFindings) {
    auto* more = new QLabel(*printability.moreFindings, row);
    more->setObjectName("moreFindings");
    more->setFont(Font::zeltoCaption());
    more->setTextFormat(Qt::PlainText);
    setSecondaryForeground(*more);
    texts->addWidget(more);
  }
  layout->addLayout(texts, 1);
  row->setAccessibleName(printability.title + QStringLiteral(" ") + printability.solution);
  return row;
}

void ExportSheet::refresh() {
  if (QAbstractButton* button = formats_->button(static_cast<int>(model_->format()))) {
    const QSignalBlocker blocker(formats_);
    button->setChecked(true);
  }
  if (orientations_ != nullptr) {
    if (QAbstractButton* button = orientations_->button(static_cast<int>(model_->orientation()))) {
      button->setChecked(true);
    }
  }
  if (QAbstractButton* button = units_->button(static_cast<int>(model_->unit()))) {
    button->setChecked(true);
  }
  unitChoice_->setEnabled(model_->unitEnabled());

  const QSignalBlocker designBlocker(includesDesign_);
  includesDesign_->setChecked(model_->includesDesign());
  includesDesign_->setEnabled(model_->includesDesignEnabled());
  const std::optional<QString> slicer = model_->slicerToggleText();
  const QSignalBlocker slicerBlocker(opensSlicer_);
  opensSlicer_->setVisible(slicer.has_value());
  opensSlicer_->setText(entryText(slicer.value_or(QString())));
  opensSlicer_->setChecked(model_->opensSlicer());
  const QSignalBlocker druvelBlocker(addsToDruvel_);
  addsToDruvel_->setVisible(model_->showsDruvelToggle());
  addsToDruvel_->setChecked(model_->addsToDruvel());

  failure_->setVisible(model_->failure().has_value());
  failure_->setText(model_->failure().value_or(QString()));
  exportButton_->setEnabled(!model_->isBuilding());
  // Rows that appear or go change the height; the width stays.
  adjustSize();
}

void ExportSheet::showSaveDialog() {
  if (!isVisible()) {
    model_->cancelSave();
    return;
  }
  const ExportFormat format = model_->fileFormat();
  const QString extension = QString::fromUtf8(fileExtension(format).data(), fileExtension(format).size());
  auto* dialog = new QFileDialog(this, appText("Exporter"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setObjectName("exportSaveDialog");
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setDefaultSuffix(extension);
  dialog->setNameFilters({appText(label(format)) + QStringLiteral(" (*.") + extension + QStringLiteral(")"),
                          appText("Tous les fichiers (*)")});
  dialog->selectFile(model_->defaultFileName() + QStringLiteral(".") + extension);
  connect(dialog, &QFileDialog::fileSelected, this,
          [this](const QString& path) { model_->save(std::filesystem::path(path.toStdString())); });
  connect(dialog, &QDialog::rejected, this, [this] { model_->cancelSave(); });
  dialog->open();
}

}  // namespace zelto

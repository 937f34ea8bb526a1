#include "ZeltoApp/Profiles/Calibration/CalibrationAssistantDialog.hpp"

#include <QButtonGroup>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"
#include "ZeltoApp/Core/FailureCause.hpp"
#include "ZeltoApp/Core/GenerationError.hpp"
#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoApp/Export/ExportSheetModel.hpp"
#include "ZeltoApp/Export/SlicerHandOff.hpp"
#include "ZeltoApp/Profiles/Calibration/CalibrationAssistantModel.hpp"
#include "ZeltoApp/Profiles/Calibration/CalibrationDiagrams.hpp"
#include "ZeltoApp/Profiles/Calibration/CalibrationTexts.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoDesignSystem/AccessibleContainer.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"
#include "ZeltoFoundation/Files/AtomicWrite.hpp"
#include "ZeltoFoundation/Files/FileWriteError.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Home/CalibrationCoupon.hpp"

namespace zelto {

using Step = CalibrationAssistantModel::Step;

const char* CalibrationCouponMissing::what() const noexcept {
  return "La pièce de calibration est introuvable dans le catalogue.";
}

ExportSource makeCouponSource(const PrintProfile& settings) {
  const std::optional<TemplateDescriptor> descriptor = TemplateRegistry::descriptor(CalibrationCoupon::id());
  if (!descriptor) throw CalibrationCouponMissing();
  // The coupon measures the printer, not a design: always its form's defaults.
  const ParameterValues values = descriptor->schema().defaults();
  const GeneratedModel model =
      TemplateModelGenerator::generateNow({Design::makeTemplate(*descriptor, values), settings, false});
  ExportSource source;
  source.title = descriptor->shortDescription(values).string();
  source.mesh = *model.mesh;
  source.report = model.report;
  source.design = {{"template", descriptor->id().rawValue}};
  return source;
}

QString couponFailureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const GenerationError& error) {
    QString text = appText("La pièce de calibration n’a pas pu être construite.");
    if (const std::string* geometry = error.geometryText())
      text += QStringLiteral(" ") + QString::fromStdString(*geometry);
    return text;
  } catch (const CalibrationCouponMissing& missing) {
    return appText(missing.what());
  } catch (...) {
    return exportFailureText(failure);
  }
}

namespace calibrationAssistantDialogDetail {

constexpr int padding = static_cast<int>(ZeltoSpacing::xLarge);

std::string localeName() { return QLocale().name().toStdString(); }

QString text(const std::string& words) { return QString::fromStdString(words); }

QLabel* paragraph(const QString& words, QWidget* parent) {
  auto* label = new QLabel(words, parent);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QWidget* stepTitle(const QString& words, SymbolName symbol, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  auto* icon = new QLabel(row);
  icon->setObjectName("stepSymbol");
  icon->setPixmap(SymbolIcon::pixmap(symbol, SystemColor::accent(), 20, parent->devicePixelRatioF()));
  auto* label = new QLabel(words, row);
  label->setObjectName("stepTitle");
  QFont font = Font::zeltoValue();
  font.setPointSizeF(font.pointSizeF() * 1.25);
  font.setWeight(QFont::DemiBold);
  label->setFont(font);
  layout->addWidget(icon);
  layout->addWidget(label, 1);
  return row;
}

QWidget* tip(const QString& words, SymbolName symbol, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  auto* icon = new QLabel(row);
  icon->setObjectName("tipSymbol");
  icon->setPixmap(SymbolIcon::pixmap(symbol, SystemColor::secondaryLabel(), 16, parent->devicePixelRatioF()));
  icon->setAlignment(Qt::AlignTop);
  QLabel* label = paragraph(words, row);
  label->setFont(Font::zeltoInspector());
  layout->addWidget(icon, 0, Qt::AlignTop);
  layout->addWidget(label, 1);
  return row;
}

QGroupBox* box(QWidget* parent) {
  auto* group = new QGroupBox(parent);
  group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  return group;
}

QLabel* secondary(const QString& words, QWidget* parent) {
  auto* label = new QLabel(words, parent);
  setSecondaryForeground(*label);
  return label;
}

QString nominalText(Millimeters nominal) { return text(millimeterText(nominal, localeName())); }

}  // namespace calibrationAssistantDialogDetail

using namespace calibrationAssistantDialogDetail;

struct CalibrationAssistantDialog::CouponOutcome {
  std::exception_ptr failure;
  bool noApplication = false;
  std::vector<std::uint8_t> bytes;
};

CalibrationAssistantDialog::CalibrationAssistantDialog(PrintProfileStore& store, const QUuid& profileID,
                                                       UserDefaults& defaults, DesktopApplications& desktop,
                                                       SlicerOpener openSlicer, QWidget* parent)
    : QDialog(parent),
      store_(store),
      defaults_(defaults),
      desktop_(desktop),
      openSlicer_(std::move(openSlicer)),
      model_(new CalibrationAssistantModel(store.profile(profileID).value_or(store.active()), this)) {
  setWindowModality(Qt::WindowModal);
  setFixedSize(580, 600);
  setObjectName(QStringLiteral("zelto.calibrate"));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(padding, padding, padding, padding);
  column->setSpacing(static_cast<int>(ZeltoSpacing::large));

  auto* headerBox = new AccessibleContainer(this);
  auto* header = new QVBoxLayout(headerBox);
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(static_cast<int>(ZeltoSpacing::small));
  title_ = new QLabel(headerBox);
  title_->setObjectName("calibrationTitle");
  title_->setFont(Font::zeltoSectionTitle());
  title_->setTextFormat(Qt::PlainText);
  progress_ = new QProgressBar(headerBox);
  progress_->setObjectName("stepProgress");
  progress_->setRange(0, CalibrationAssistantModel::stepCount);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(6);
  // The bar already tells a screen reader the step.
  progressCaption_ = secondary(QString(), headerBox);
  progressCaption_->setObjectName("stepCaption");
  progressCaption_->setFont(Font::zeltoCaption());
  hideFromAccessibility(*progressCaption_);
  rebindBadge_ = new StatusBadge(StatusLevel::warning, QString(), headerBox);
  rebindBadge_->setObjectName("rebindNotice");
  header->addWidget(title_);
  header->addWidget(progress_);
  header->addWidget(progressCaption_);
  header->addWidget(rebindBadge_);
  column->addWidget(headerBox);

  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  column->addWidget(scroll_, 1);

  auto* buttons = new QHBoxLayout;
  cancelButton_ = new QPushButton(appText("Annuler"), this);
  cancelButton_->setObjectName("cancelButton");
  backButton_ = new QPushButton(appText("Précédent"), this);
  backButton_->setObjectName("backButton");
  primaryButton_ = new QPushButton(this);
  primaryButton_->setObjectName("primaryButton");
  // Return belongs to the primary button alone, and only where it may go on.
  for (QPushButton* button : {cancelButton_, backButton_, primaryButton_}) button->setAutoDefault(false);
  buttons->addWidget(cancelButton_);
  buttons->addStretch(1);
  buttons->addWidget(backButton_);
  buttons->addWidget(primaryButton_);
  column->addLayout(buttons);

  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  connect(backButton_, &QPushButton::clicked, model_, &CalibrationAssistantModel::goBack);
  connect(primaryButton_, &QPushButton::clicked, this, [this] {
    if (model_->step() == Step::apply) {
      apply();
    } else if (model_->canAdvance()) {
      model_->advance();
    }
  });
  connect(model_, &CalibrationAssistantModel::stepChanged, this, &CalibrationAssistantDialog::buildStep);
  connect(model_, &CalibrationAssistantModel::measuredChanged, this, &CalibrationAssistantDialog::refreshHoles);
  connect(&store_, &PrintProfileStore::profilesChanged, this, &CalibrationAssistantDialog::profilesChanged);
  connect(&store_, &PrintProfileStore::activeIDChanged, this, &CalibrationAssistantDialog::profilesChanged);
  buildStep();
}

CalibrationAssistantDialog::~CalibrationAssistantDialog() = default;

NamedPrintProfile CalibrationAssistantDialog::profile() const {
  return store_.profile(model_->profileID()).value_or(store_.active());
}

void CalibrationAssistantDialog::profilesChanged() {
  if (!store_.profile(model_->profileID())) {
    // The calibrated profile is gone: say so, and write into the profile now shown rather than
    // into nothing.
    const NamedPrintProfile active = store_.active();
    model_->rebind(active.id);
    rebindNotice_ = text(removedProfileNotice(active.name.toStdString()));
  }
  buildStep();
}

void CalibrationAssistantDialog::apply() {
  store_.applyCalibration(model_->profileID(), model_->holeCompensation(), model_->bestFit());
  accept();
}

void CalibrationAssistantDialog::buildStep() {
  sliceButton_ = saveButton_ = nullptr;
  couponBadge_ = nullptr;
  measurementFields_.clear();
  holeUnits_.clear();
  holeWarnings_.clear();
  holesCaption_ = nullptr;
  summaryBox_ = nullptr;
  summary_ = nullptr;
  QWidget* content = nullptr;
  switch (model_->step()) {
    case Step::why:
      content = whyStep();
      break;
    case Step::print:
      content = printStep();
      break;
    case Step::holes:
      content = holesStep();
      break;
    case Step::fit:
      content = fitStep();
      break;
    case Step::apply:
      content = applyStep();
      break;
  }
  content->setObjectName("stepContent");
  delete scroll_->takeWidget();
  scroll_->setWidget(content);
  refresh();
}

void CalibrationAssistantDialog::refresh() {
  const int number = model_->stepNumber();
  title_->setText(text(calibrationTitle(profile().name.toStdString())));
  setWindowTitle(title_->text());
  progress_->setValue(number);
  progress_->setAccessibleName(text(stepProgressText(number)));
  progressCaption_->setText(text(stepProgressText(number)));
  rebindBadge_->setVisible(rebindNotice_.has_value());
  rebindBadge_->setText(rebindNotice_.value_or(QString()));
  backButton_->setVisible(model_->step() != Step::why);
  const bool applies = model_->step() == Step::apply;
  primaryButton_->setText(applies ? appText("Appliquer au profil") : appText("Suivant"));
  primaryButton_->setEnabled(applies || model_->canAdvance());
  primaryButton_->setDefault(model_->step() != Step::holes && primaryButton_->isEnabled());
  if (couponBadge_) {
    couponBadge_->setVisible(couponMessage_.has_value());
    couponBadge_->setText(couponMessage_.value_or(QString()));
  }
  for (QPushButton* button : {sliceButton_, saveButton_}) {
    if (!button) continue;
    button->setEnabled(!couponTaskRunning_);
    button->setCursor(couponTaskRunning_ ? Qt::BusyCursor : Qt::ArrowCursor);
  }
  refreshHoles();
}

void CalibrationAssistantDialog::refreshHoles() {
  if (model_->step() != Step::holes || !holesCaption_) return;
  for (std::size_t i = 0; i < holeUnits_.size(); ++i) {
    const bool implausible = model_->isImplausible(i);
    holeUnits_[i]->setVisible(!implausible);
    holeWarnings_[i]->setVisible(implausible);
  }
  const std::optional<Millimeters> compensation = model_->holeCompensation();
  holesCaption_->setVisible(!compensation);
  summaryBox_->setVisible(compensation.has_value());
  if (compensation) summary_->setText(text(compensationSummary(*compensation, localeName())));
  primaryButton_->setEnabled(model_->canAdvance());
  primaryButton_->setDefault(false);
}

QWidget* CalibrationAssistantDialog::whyStep() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setSpacing(static_cast<int>(ZeltoSpacing::medium));
  column->addWidget(stepTitle(appText("Pourquoi calibrer ?"), "questionmark.circle", page));
  column->addWidget(new ShrinkingHoleDiagram(page));
  column->addWidget(paragraph(
      appText("Une imprimante dépose un fil de plastique écrasé. Résultat : les trous sortent un peu plus petits que "
              "prévu, souvent de 0,1 à 0,3 mm, et deux pièces faites pour s’emboîter peuvent coincer ou flotter."),
      page));
  column->addWidget(paragraph(
      appText("Cet écart dépend de votre machine, de la buse et du filament. La calibration le mesure une fois pour "
              "toutes ; Zelto l’applique ensuite à chaque trou et à chaque emboîtement de ce profil."),
      page));
  column->addWidget(tip(appText("Il vous faut le filament que vous utilisez d’habitude, un pied à coulisse "
                                "(numérique de préférence) et une vingtaine de minutes, impression comprise."),
                        "checklist", page));
  const NamedPrintProfile shown = profile();
  const DisplayUnit unit = currentDisplayUnit(defaults_);
  QGroupBox* group = box(page);
  auto* rows = new QFormLayout(group);
  rows->setVerticalSpacing(4);
  const auto addRow = [&](const char* label, const QString& value, const char* name) {
    auto* valueLabel = new QLabel(value, group);
    valueLabel->setObjectName(name);
    valueLabel->setFont(Font::zeltoInspector());
    auto* labelWidget = new QLabel(appText(label), group);
    labelWidget->setFont(Font::zeltoInspector());
    rows->addRow(labelWidget, valueLabel);
  };
  QString material = QString::fromUtf8(rawValue(shown.settings.material).data()).toUpper();
  addRow("Profil", shown.name, "profileName");
  addRow("Buse", text(profileLengthText(shown.settings.nozzleDiameter, unit, localeName())), "profileNozzle");
  addRow("Matériau", material, "profileMaterial");
  addRow("Hauteur de couche", text(profileLengthText(shown.settings.layerHeight, unit, localeName())), "profileLayer");
  addRow("Trous polygonaux", shown.settings.polyholes ? appText("activés") : appText("désactivés"), "profilePolyholes");
  if (shown.calibratedAt) {
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(shown.calibratedAt->time_since_epoch()).count());
    addRow("Dernière calibration", QLocale().toString(when.date(), QStringLiteral("d MMM yyyy")), "profileCalibrated");
  }
  column->addWidget(group);
  column->addStretch(1);
  return page;
}

QWidget* CalibrationAssistantDialog::printStep() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setSpacing(static_cast<int>(ZeltoSpacing::medium));
  column->addWidget(stepTitle(appText("Imprimer la pièce de calibration"), "printer", page));
  column->addWidget(new CouponDiagram({"3", "4", "5", "6", "8", "10"}, {"0,1", "0,2", "0,3", "0,4"}, page));
  column->addWidget(paragraph(
      appText("La pièce porte six trous de 3 à 10 mm, imprimés sans aucune compensation, et quatre pions "
              "d’emboîtement à jeux croissants, de 0,1 à 0,4 mm. Elle s’imprime en une quinzaine de minutes."),
      page));
  auto* buttons = new QHBoxLayout;
  sliceButton_ = new QPushButton(appText("Trancher la pièce"), page);
  sliceButton_->setObjectName("sliceButton");
  saveButton_ = new QPushButton(appText("Enregistrer en 3MF…"), page);
  saveButton_->setObjectName("saveButton");
  for (QPushButton* button : {sliceButton_, saveButton_}) button->setAutoDefault(false);
  buttons->addWidget(sliceButton_);
  buttons->addWidget(saveButton_);
  buttons->addStretch(1);
  column->addLayout(buttons);
  connect(sliceButton_, &QPushButton::clicked, this, &CalibrationAssistantDialog::sliceCoupon);
  connect(saveButton_, &QPushButton::clicked, this, &CalibrationAssistantDialog::saveCoupon);
  couponBadge_ = new StatusBadge(StatusLevel::warning, QString(), page);
  couponBadge_->setObjectName("couponMessage");
  column->addWidget(couponBadge_);
  column->addWidget(tip(appText("Dans le trancheur, gardez l’échelle à 100 % et désactivez toute compensation des "
                                "trous ou « expansion horizontale » : on veut mesurer l’écart brut."),
                        "lightbulb", page));
  column->addWidget(tip(appText("Gardez votre vitesse, votre température et votre ventilation habituelles, et la "
                                "hauteur de couche du profil."),
                        "lightbulb", page));
  column->addWidget(tip(appText("Laissez la pièce refroidir quelques minutes avant de la décoller et de la mesurer : "
                                "le plastique se rétracte en refroidissant."),
                        "thermometer.snowflake", page));
  column->addStretch(1);
  return page;
}

QWidget* CalibrationAssistantDialog::holesStep() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setSpacing(static_cast<int>(ZeltoSpacing::medium));
  column->addWidget(stepTitle(appText("Mesurer les trous"), "ruler", page));
  column->addWidget(new CaliperDiagram(page));
  column->addWidget(paragraph(appText("Utilisez les becs intérieurs du pied à coulisse, les petites pointes du haut. "
                                      "Remettez l’outil à zéro, glissez les becs dans le trou et écartez-les sans "
                                      "forcer."),
                              page));
  column->addWidget(tip(appText("Mesurez deux fois en tournant de 90° et notez la plus petite valeur : c’est le "
                                "passage réel d’une vis. Trois trous suffisent, six donnent un résultat plus sûr."),
                        "lightbulb", page));
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(8);
  grid->addWidget(secondary(appText("Trou"), page), 0, 0);
  grid->addWidget(secondary(appText("Mesuré"), page), 0, 1);
  const auto nominals = CalibrationCoupon::holeDiameters();
  const std::string locale = localeName();
  for (std::size_t i = 0; i < nominals.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    auto* nominal = new QLabel(nominalText(nominals[i]), page);
    nominal->setFont(Font::zeltoValue());
    auto* field = new QLineEdit(page);
    field->setObjectName(QStringLiteral("measurement%1").arg(i));
    field->setMaximumWidth(72);
    field->setAlignment(Qt::AlignRight);
    field->setAccessibleName(text(measurementFieldLabel(nominals[i], locale)));
    if (const std::optional<double> reading = model_->measured()[i])
      field->setText(text(measurementText(*reading, locale)));
    auto* unit = secondary(QStringLiteral("mm"), page);
    auto* warning = new StatusBadge(StatusLevel::warning, appText("Vérifiez cette mesure"), page);
    warning->setObjectName(QStringLiteral("holeWarning%1").arg(i));
    connect(field, &QLineEdit::textEdited, model_, [this, i](const QString& typed) {
      model_->setMeasured(i, CalibrationAssistantModel::measurementFromText(typed));
    });
    grid->addWidget(nominal, row, 0);
    grid->addWidget(field, row, 1);
    auto* trailing = new QHBoxLayout;
    trailing->addWidget(unit);
    trailing->addWidget(warning);
    trailing->addStretch(1);
    grid->addLayout(trailing, row, 2);
    measurementFields_.push_back(field);
    holeUnits_.push_back(unit);
    holeWarnings_.push_back(warning);
  }
  grid->setColumnStretch(2, 1);
  column->addLayout(grid);
  holesCaption_ = secondary(appText("Saisissez au moins trois mesures pour continuer."), page);
  holesCaption_->setObjectName("holesCaption");
  holesCaption_->setFont(Font::zeltoCaption());
  column->addWidget(holesCaption_);
  QGroupBox* group = box(page);
  auto* groupColumn = new QVBoxLayout(group);
  summary_ = paragraph(QString(), group);
  summary_->setObjectName("compensationSummary");
  groupColumn->addWidget(summary_);
  summaryBox_ = group;
  column->addWidget(group);
  column->addStretch(1);
  return page;
}

QWidget* CalibrationAssistantDialog::fitStep() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setSpacing(static_cast<int>(ZeltoSpacing::medium));
  column->addWidget(stepTitle(appText("Tester l’emboîtement"), "puzzlepiece", page));
  column->addWidget(new FitDiagram(page));
  column->addWidget(paragraph(appText("Détachez les quatre pions. Essayez chacun, à la main, dans le trou de même "
                                      "diamètre qui lui fait face. Retenez le plus serré qui entre entièrement sans "
                                      "forcer et sans jeu visible : c’est le jeu de vos couvercles et assemblages."),
                              page));
  auto* picker = new QGroupBox(appText("Pion retenu"), page);
  picker->setObjectName("pinPicker");
  auto* choices = new QVBoxLayout(picker);
  auto* group = new QButtonGroup(picker);
  const auto clearances = CalibrationCoupon::fitClearances();
  for (std::size_t i = 0; i < clearances.size(); ++i) {
    auto* choice = new QRadioButton(text(fitPinText(clearances[i], localeName())), picker);
    choice->setObjectName(QStringLiteral("pin%1").arg(i));
    choice->setChecked(model_->bestFit() == clearances[i]);
    group->addButton(choice, static_cast<int>(i));
    choices->addWidget(choice);
  }
  connect(group, &QButtonGroup::idClicked, model_,
          [this, clearances](int id) { model_->setBestFit(clearances[static_cast<std::size_t>(id)]); });
  column->addWidget(picker);
  column->addWidget(tip(appText("Si même le pion de 0,4 mm force, retenez 0,4 mm et vérifiez le débit du filament : "
                                "une sur-extrusion est probable."),
                        "lightbulb", page));
  column->addWidget(tip(appText("Si le pion de 0,1 mm entre avec du jeu, retenez 0,1 mm : votre machine est précise."),
                        "lightbulb", page));
  column->addStretch(1);
  return page;
}

QWidget* CalibrationAssistantDialog::applyStep() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setSpacing(static_cast<int>(ZeltoSpacing::medium));
  column->addWidget(stepTitle(appText("Vérifier et appliquer"), "checkmark.seal", page));
  const NamedPrintProfile shown = profile();
  const double currentHoles = shown.settings.holeCompensation.value;
  const double newHoles = model_->holeCompensation().value_or(shown.settings.holeCompensation).value;
  const double currentFit = shown.settings.fitClearance.value;
  const double newFit = model_->bestFit().value;
  auto* holes = new CalibrationResultDiagram(appText("Agrandissement des trous"), currentHoles, newHoles,
                                             std::max({0.4, std::abs(currentHoles), std::abs(newHoles)}), page);
  holes->setObjectName("holesResult");
  auto* fit = new CalibrationResultDiagram(appText("Jeu des emboîtements"), currentFit, newFit, 0.4, page);
  fit->setObjectName("fitResult");
  column->addWidget(holes);
  column->addWidget(fit);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(8);
  grid->addWidget(secondary(appText("Actuel"), page), 0, 1);
  grid->addWidget(secondary(appText("Nouveau"), page), 0, 2);
  const auto addRow = [&](int row, const char* label, double current, double proposed, const char* name) {
    auto* currentLabel = new QLabel(nominalText(current), page);
    auto* proposedLabel = new QLabel(nominalText(proposed), page);
    proposedLabel->setObjectName(name);
    QFont bold = Font::zeltoValue();
    bold.setBold(true);
    proposedLabel->setFont(bold);
    currentLabel->setFont(Font::zeltoValue());
    auto* name_ = new QLabel(appText(label), page);
    name_->setFont(Font::zeltoValue());
    grid->addWidget(name_, row, 0);
    grid->addWidget(currentLabel, row, 1);
    grid->addWidget(proposedLabel, row, 2);
  };
  addRow(1, "Compensation des trous", currentHoles, newHoles, "newHoleCompensation");
  addRow(2, "Jeu d’emboîtement", currentFit, newFit, "newFitClearance");
  grid->setColumnStretch(3, 1);
  column->addLayout(grid);
  auto* explanation = paragraph(text(applyExplanation(shown.name.toStdString())), page);
  explanation->setObjectName("applyExplanation");
  column->addWidget(explanation);
  column->addWidget(tip(appText("Pour vérifier, imprimez une petite pièce percée, par exemple une entretoise M3 : la "
                                "vis doit passer sans forcer."),
                        "checkmark.circle", page));
  column->addWidget(tip(appText("Recalibrez si vous changez de filament, de buse ou de réglage « trous polygonaux »."),
                        "arrow.triangle.2.circlepath", page));
  column->addStretch(1);
  return page;
}

void CalibrationAssistantDialog::startCouponTask(std::function<CouponOutcome()> work,
                                                 std::function<void(CouponOutcome)> done) {
  if (couponTaskRunning_) return;
  couponMessage_.reset();
  couponTaskRunning_ = true;
  refresh();
  auto* watcher = new QFutureWatcher<CouponOutcome>(this);
  connect(watcher, &QFutureWatcher<CouponOutcome>::finished, this, [this, watcher, done = std::move(done)] {
    watcher->deleteLater();
    couponTaskRunning_ = false;
    const CouponOutcome outcome = watcher->result();
    if (outcome.failure) {
      couponMessage_ = couponFailureText(outcome.failure);
    } else if (outcome.noApplication) {
      couponMessage_ =
          appText("Aucune app n’ouvre les fichiers 3MF : enregistrez la pièce, puis ouvrez-la dans votre trancheur.");
    }
    refresh();
    if (!outcome.failure && !outcome.noApplication) done(outcome);
    emit couponTaskFinished();
  });
  // A closed sheet takes its watcher along: the task then ends with nobody to tell.
  watcher->setFuture(QtConcurrent::run([work = std::move(work)]() -> CouponOutcome {
    try {
      return work();
    } catch (...) {
      return {std::current_exception(), false, {}};
    }
  }));
}

void CalibrationAssistantDialog::sliceCoupon() {
  SlicerOpener opener = openSlicer_;
  if (!opener) {
    opener = [slicer = slicerApplicationURL(defaults_), desktop = &desktop_](const ExportSource& source) {
      return openInSlicer(source, slicer, *desktop);
    };
  }
  startCouponTask(
      [settings = profile().settings, opener] {
        return CouponOutcome{nullptr, !opener(makeCouponSource(settings)), {}};
      },
      [](const CouponOutcome&) {});
}

void CalibrationAssistantDialog::setCouponMaker(CouponMaker make) {
  makeCoupon_ = std::move(make);
  packageSettings_.reset();
}

void CalibrationAssistantDialog::saveCoupon() {
  if (couponTaskRunning_) return;
  couponMessage_.reset();
  couponTaskRunning_ = true;
  saving_ = true;
  savePath_.reset();
  refresh();
  // The coupon is made with the settings of the press, as the file will hold it.
  const PrintProfile settings = profile().settings;
  if (packageSettings_ != settings) startPackage(settings);
  showSaveDialog();
}

void CalibrationAssistantDialog::startPackage(const PrintProfile& settings) {
  // A package still being made for other settings ends on its own, unheard.
  if (package_) {
    package_->disconnect(this);
    package_->deleteLater();
  }
  packageSettings_ = settings;
  package_ = new QFutureWatcher<CouponOutcome>(this);
  connect(package_, &QFutureWatcher<CouponOutcome>::finished, this, &CalibrationAssistantDialog::packageMade);
  package_->setFuture(QtConcurrent::run([settings, make = makeCoupon_]() -> CouponOutcome {
    try {
      const ExportSource source = make(settings);
      return {nullptr, false,
              source.data({ExportFormat::threeMF, ExportOrientation::suggested, LengthUnit::millimeters, true})};
    } catch (...) {
      return {std::current_exception(), false, {}};
    }
  }));
}

void CalibrationAssistantDialog::packageMade() {
  const std::exception_ptr failure = package_->result().failure;
  if (failure) {
    packageSettings_.reset();
    // A save cancelled before the failure has nothing left to report.
    if (saving_) endSave(couponFailureText(failure));
    return;
  }
  if (saving_ && savePath_) writeChosenFile();
}

void CalibrationAssistantDialog::showSaveDialog() {
  auto* dialog = new QFileDialog(this, appText("Enregistrer en 3MF…"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setObjectName("couponSaveDialog");
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setDefaultSuffix(QStringLiteral("3mf"));
  dialog->setNameFilters({QStringLiteral("3MF (*.3mf)")});
  dialog->selectFile(appText("Pièce de calibration") + QStringLiteral(".3mf"));
  connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
    if (!saving_ || path.isEmpty()) return;
    savePath_ = path;
    // Written now when the coupon is made, or as soon as it is.
    if (package_->isFinished()) packageMade();
  });
  // Closed without a file: the save ends; the coupon goes on being made for the next one.
  connect(dialog, &QDialog::finished, this, [this] {
    if (!savePath_) endSave(std::nullopt);
  });
  saveDialog_ = dialog;
  dialog->open();
}

void CalibrationAssistantDialog::writeChosenFile() {
  const QString path = *savePath_;
  std::optional<QString> failure;
  try {
    atomicWrite(path.toStdString(), package_->result().bytes);
  } catch (const FileWriteError& error) {
    QString reason = fileWriteFailureCause(error);
    if (reason.endsWith(u'.')) reason.chop(1);  // the sentence puts its own full stop
    failure = text(couponSaveFailure(QFileInfo(path).fileName().toStdString(), reason.toStdString()));
  }
  endSave(std::move(failure));
}

void CalibrationAssistantDialog::endSave(std::optional<QString> message) {
  if (!saving_) return;
  saving_ = false;
  savePath_.reset();
  couponTaskRunning_ = false;
  if (message) couponMessage_ = std::move(message);
  // A coupon that cannot be made leaves nothing to choose a file for.
  if (saveDialog_ && saveDialog_->isVisible()) saveDialog_->reject();
  refresh();
  emit couponTaskFinished();
}

}  // namespace zelto

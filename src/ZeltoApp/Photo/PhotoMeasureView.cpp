#include "ZeltoApp/Photo/PhotoMeasureView.hpp"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Core/ValueTexts.hpp"
#include "ZeltoApp/Photo/ImageIntake.hpp"
#include "ZeltoDesignSystem/FlowLayout.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoDesignSystem/RoundedPicture.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"
#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

namespace photoMeasureViewDetail {

constexpr int columnWidth = 560;

std::string icuLocale(const QLocale& locale) { return locale.name().toStdString(); }

QPolygonF polygonIn(const std::vector<PhotoPoint>& points, const QRectF& rect) {
  QPolygonF polygon;
  for (const PhotoPoint& point : points) {
    polygon << QPointF(rect.left() + point.x * rect.width(), rect.top() + point.y * rect.height());
  }
  return polygon;
}

}  // namespace photoMeasureViewDetail

using namespace photoMeasureViewDetail;

QString photoLengthText(double millimeters, DisplayUnit unit, const QLocale& locale) {
  const std::string number = unit == DisplayUnit::inches
                                 ? localizedDecimalText(millimeters / millimetersPerInch, 3, icuLocale(locale))
                                 : localizedDecimalText(millimeters, 1, icuLocale(locale));
  return QString::fromStdString(number) + u' ' + QString::fromUtf8(unitSuffix(unit));
}

QString photoSurfaceText(double squareMillimeters, const QLocale& locale) {
  const std::string number = localizedDecimalText(squareMillimeters / 100, 1, icuLocale(locale),
                                                  DecimalTextOptions{.minimumFractionDigits = 1});
  return appText("Surface %1 cm², à environ 0,5 mm près selon la photo.", QString::fromStdString(number));
}

// The preview.

PhotoPreview::PhotoPreview(QWidget* parent) : QWidget(parent) {
  setAccessibleName(appText("Photo mesurée"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PhotoPreview::setPhoto(const QImage& image, std::optional<PhotoMeasurement> measurement) {
  if (image.cacheKey() != image_.cacheKey()) {
    image_ = image;
    updateGeometry();
  }
  measurement_ = std::move(measurement);
  update();
}

QRectF PhotoPreview::photoRect() const {
  if (image_.isNull()) return {};
  const QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
  return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void PhotoPreview::setHeightLimit(int limit) {
  limit = std::max(0, limit);
  if (limit == heightLimit_) return;
  heightLimit_ = limit;
  updateGeometry();
  update();
}

int PhotoPreview::heightForWidth(int width) const {
  if (image_.isNull() || image_.width() == 0) return 0;
  const long fitted = std::lround(static_cast<double>(width) * image_.height() / image_.width());
  return static_cast<int>(std::min<long>(fitted, heightLimit_));
}

QSize PhotoPreview::sizeHint() const {
  const int width = columnWidth - 2 * static_cast<int>(ZeltoSpacing::large);
  return {width, heightForWidth(width)};
}

void PhotoPreview::paintEvent(QPaintEvent*) {
  const QRectF rect = photoRect();
  if (rect.isEmpty()) return;
  QPainter painter(this);
  picture_.paint(painter, rect, image_, devicePixelRatioF());
  if (!measurement_) return;
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(SystemColor::secondaryLabel(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolygon(polygonIn(measurement_->cardInImage, rect));
  painter.setPen(QPen(SystemColor::accent(), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolygon(polygonIn(measurement_->outlineInImage, rect));
}

// The steppers.

PhotoMeasureStepper::PhotoMeasureStepper(const QString& label, double minimum, double maximum, double step,
                                         QWidget* parent)
    : QWidget(parent),
      minimum_(minimum),
      maximum_(maximum),
      step_(step),
      label_(new QLabel(label, this)),
      valueLabel_(new QLabel(this)),
      down_(new QPushButton(QStringLiteral("−"), this)),
      up_(new QPushButton(QStringLiteral("+"), this)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(static_cast<int>(ZeltoSpacing::small));
  row->addWidget(label_);
  row->addWidget(valueLabel_);
  row->addStretch(1);
  row->addWidget(down_);
  row->addWidget(up_);
  for (QPushButton* button : {down_, up_}) {
    button->setAccessibleName(label);
    button->setFixedWidth(button->sizeHint().height() + 8);
  }
  valueLabel_->setFont(withMonospacedDigits(valueLabel_->font()));
  connect(down_, &QPushButton::clicked, this, &PhotoMeasureStepper::stepDown);
  connect(up_, &QPushButton::clicked, this, &PhotoMeasureStepper::stepUp);
  refresh();
}

QString PhotoMeasureStepper::label() const { return label_->text(); }

QString PhotoMeasureStepper::valueText() const { return valueLabel_->text(); }

void PhotoMeasureStepper::setValue(double value) {
  value_ = value;
  refresh();
}

void PhotoMeasureStepper::setUnit(DisplayUnit unit) {
  unit_ = unit;
  refresh();
}

void PhotoMeasureStepper::stepDown() {
  const double next = std::max(minimum_, value_ - step_);
  if (next == value_) return;
  setValue(next);
  emit valueEdited(next);
}

void PhotoMeasureStepper::stepUp() {
  const double next = std::min(maximum_, value_ + step_);
  if (next == value_) return;
  setValue(next);
  emit valueEdited(next);
}

void PhotoMeasureStepper::refresh() {
  valueLabel_->setText(photoLengthText(value_, unit_));
  down_->setEnabled(value_ > minimum_);
  up_->setEnabled(value_ < maximum_);
}

// The sheet.

PhotoMeasureView::PhotoMeasureView(UserDefaults& defaults, DesignHandler onDesign, QWidget* parent, FileChooser chooser,
                                   PhotoMeasureViewModel* model)
    : QWidget(parent),
      defaults_(defaults),
      onDesign_(std::move(onDesign)),
      model_(model ? model : new PhotoMeasureViewModel(this)) {
  if (model_->parent() == nullptr) model_->setParent(this);
  setWindowTitle(title());
  intake_ = new ImageIntake(*this, std::move(chooser));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  QScrollArea* scroll = scroll_;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->installEventFilter(this);
  outer->addWidget(scroll);

  auto* content = new QWidget(scroll);
  auto* centring = new QHBoxLayout(content);
  centring->setContentsMargins(0, 0, 0, 0);
  auto* columnWidget = new QWidget(content);
  columnWidget->setMaximumWidth(columnWidth);
  centring->addStretch(1);
  centring->addWidget(columnWidget, 100);
  centring->addStretch(1);
  scroll->setWidget(content);

  column_ = new QVBoxLayout(columnWidget);
  QVBoxLayout* column = column_;
  const int large = static_cast<int>(ZeltoSpacing::large);
  column->setContentsMargins(large, large, large, large);
  column->setSpacing(large);

  auto* instructions =
      new QLabel(appText("Posez l’objet à plat à côté d’une carte bancaire, sur un fond uni et contrasté, puis "
                         "photographiez-les d’aplomb. La carte donne l’échelle et corrige la perspective."),
                 columnWidget);
  instructions->setWordWrap(true);
  setSecondaryForeground(*instructions);
  column->addWidget(instructions);

  auto* intakeButtons = new QWidget(columnWidget);
  auto* intakeFlow = new FlowLayout(ZeltoSpacing::small, intakeButtons);
  intakeFlow->setContentsMargins(0, 0, 0, 0);
  QPushButton* choosePhoto = intakeButton(appText("Choisir une photo"), "photo.on.rectangle", intakeButtons);
  QPushButton* openImage = intakeButton(appText("Ouvrir une image…"), "folder", intakeButtons);
  intakeFlow->addWidget(choosePhoto);
  intakeFlow->addWidget(openImage);
  column->addWidget(intakeButtons, 0, Qt::AlignLeft);

  preview_ = new PhotoPreview(columnWidget);
  column->addWidget(preview_);

  hint_ = new QLabel(appText("Vous pouvez aussi glisser une photo ici ou la coller avec Ctrl+V."), columnWidget);
  hint_->setWordWrap(true);
  hint_->setFont(Font::zeltoCaption());
  setSecondaryForeground(*hint_);
  column->addWidget(hint_);

  progress_ = new QWidget(columnWidget);
  auto* progressRow = new QHBoxLayout(progress_);
  progressRow->setContentsMargins(0, 0, 0, 0);
  auto* spinner = new QProgressBar(progress_);
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setMaximumWidth(120);
  progressRow->addWidget(spinner);
  progressRow->addWidget(new QLabel(appText("Mesure en cours…"), progress_));
  progressRow->addStretch(1);
  column->addWidget(progress_);

  badge_ = new StatusBadge(StatusLevel::warning, QString(), columnWidget);
  column->addWidget(badge_);

  panel_ = new QWidget(columnWidget);
  auto* panel = new QVBoxLayout(panel_);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(static_cast<int>(ZeltoSpacing::medium));
  panel->addWidget(new PanelSectionHeader(appText("Mesure"), panel_));
  sizeLine_ = new QLabel(panel_);
  sizeLine_->setFont(Font::zeltoValue());
  panel->addWidget(sizeLine_);
  surfaceLine_ = new QLabel(panel_);
  surfaceLine_->setWordWrap(true);
  surfaceLine_->setFont(Font::zeltoCaption());
  setSecondaryForeground(*surfaceLine_);
  panel->addWidget(surfaceLine_);
  panel->addWidget(new PanelSectionHeader(appText("Créer une pièce"), panel_));
  thickness_ = new PhotoMeasureStepper(appText("Épaisseur de la plaque"), 1, 10, 0.5, panel_);
  depth_ = new PhotoMeasureStepper(appText("Profondeur de l’empreinte"), 3, 60, 1, panel_);
  clearance_ = new PhotoMeasureStepper(appText("Jeu autour de l’objet"), 0, 3, 0.25, panel_);
  for (PhotoMeasureStepper* stepper : {thickness_, depth_, clearance_}) panel->addWidget(stepper);
  auto* designButtons = new QWidget(panel_);
  auto* designFlow = new FlowLayout(ZeltoSpacing::small, designButtons);
  designFlow->setContentsMargins(0, 0, 0, 0);
  const std::pair<const char*, PhotoDesignKind> designs[] = {
      {"Plaque au contour", PhotoDesignKind::plate},
      {"Insert à empreinte", PhotoDesignKind::insert},
      {"Bac Gridfinity à la taille", PhotoDesignKind::gridfinity},
  };
  for (const auto& [text, kind] : designs) {
    auto* button = new QPushButton(appText(text), designButtons);
    connect(button, &QPushButton::clicked, this, [this, kind = kind] { requestDesign(kind); });
    designFlow->addWidget(button);
  }
  panel->addWidget(designButtons, 0, Qt::AlignLeft);
  column->addWidget(panel_);
  column->addStretch(1);

  connect(choosePhoto, &QPushButton::clicked, intake_, &ImageIntake::choosePhoto);
  connect(openImage, &QPushButton::clicked, intake_, &ImageIntake::openImage);
  connect(intake_, &ImageIntake::received, model_, &PhotoMeasureViewModel::load);
  connect(intake_, &ImageIntake::unreadable, model_, &PhotoMeasureViewModel::showUnreadable);
  auto* pasteShortcut = new QShortcut(QKeySequence::Paste, this);
  pasteShortcut->setContext(Qt::WidgetWithChildrenShortcut);
  connect(pasteShortcut, &QShortcut::activated, this, &PhotoMeasureView::paste);

  connect(model_, &PhotoMeasureViewModel::imageChanged, this, &PhotoMeasureView::showState);
  connect(model_, &PhotoMeasureViewModel::stateChanged, this, &PhotoMeasureView::showState);
  const auto bind = [this](PhotoMeasureStepper* stepper, void (PhotoMeasureViewModel::*changed)(),
                           double (PhotoMeasureViewModel::*read)() const,
                           void (PhotoMeasureViewModel::*write)(double)) {
    stepper->setValue((model_->*read)());
    connect(model_, changed, stepper, [this, stepper, read] { stepper->setValue((model_->*read)()); });
    connect(stepper, &PhotoMeasureStepper::valueEdited, model_, write);
  };
  bind(thickness_, &PhotoMeasureViewModel::thicknessChanged, &PhotoMeasureViewModel::thickness,
       &PhotoMeasureViewModel::setThickness);
  bind(depth_, &PhotoMeasureViewModel::depthChanged, &PhotoMeasureViewModel::depth, &PhotoMeasureViewModel::setDepth);
  bind(clearance_, &PhotoMeasureViewModel::clearanceChanged, &PhotoMeasureViewModel::clearance,
       &PhotoMeasureViewModel::setClearance);
  connect(&defaults_, &UserDefaults::changed, this, [this](const QString& key) {
    if (key == QString::fromUtf8(displayUnitDefaultsKey)) refreshLengths();
  });

  showState();
}

QString PhotoMeasureView::title() { return appText("Mesurer par photo"); }

void PhotoMeasureView::paste() {
  if (const QMimeData* data = QApplication::clipboard()->mimeData()) intake_->take(*data);
}

bool PhotoMeasureView::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) refreshLengths();
  return QWidget::event(event);
}

bool PhotoMeasureView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) fitPreview();
  return QWidget::eventFilter(watched, event);
}

void PhotoMeasureView::fitPreview() {
  if (preview_->isHidden()) return;
  const QMargins margins = column_->contentsMargins();
  const int width = std::min(columnWidth, scroll_->viewport()->width());
  const int previewWidth = width - margins.left() - margins.right();
  if (previewWidth <= 0) return;
  // The column's height for this width less the photo's is what the rest takes.
  const int rest = column_->heightForWidth(width) - preview_->heightForWidth(previewWidth);
  preview_->setHeightLimit(std::max(minimumPreviewHeight, scroll_->viewport()->height() - rest));
}

void PhotoMeasureView::showState() {
  const PhotoMeasureViewModel::State& state = model_->state();
  using Case = PhotoMeasureViewModel::State::Case;
  const PhotoMeasurement* measurement = state.measurement();
  preview_->setVisible(!model_->image().isNull());
  preview_->setPhoto(model_->image(), measurement ? std::optional(*measurement) : std::nullopt);
  hint_->setVisible(state.stateCase() == Case::empty);
  progress_->setVisible(state.stateCase() == Case::measuring);
  if (const PhotoMeasureError* error = state.error()) {
    badge_->setLevel(StatusLevel::warning);
    badge_->setText(error->errorCase() == PhotoMeasureError::Case::noCard
                        ? appText("Aucune carte bancaire reconnue. Placez-la entière et à plat, bien éclairée, "
                                  "sans reflet.")
                        : appText("Aucun objet trouvé hors de la carte. Écartez-les un peu et cadrez l’objet en "
                                  "entier."));
  } else if (state.stateCase() == Case::unreadable) {
    badge_->setLevel(StatusLevel::blocking);
    badge_->setText(appText("Cette image ne peut pas être lue."));
  }
  badge_->setVisible(state.error() || state.stateCase() == Case::unreadable);
  panel_->setVisible(measurement != nullptr);
  refreshLengths();
}

void PhotoMeasureView::refreshLengths() {
  const DisplayUnit unit = currentDisplayUnit(defaults_);
  for (PhotoMeasureStepper* stepper : {thickness_, depth_, clearance_}) stepper->setUnit(unit);
  if (const PhotoMeasurement* measurement = model_->state().measurement()) {
    sizeLine_->setText(
        appText("%1 × %2").arg(photoLengthText(measurement->length, unit), photoLengthText(measurement->width, unit)));
    surfaceLine_->setText(photoSurfaceText(measurement->area));
  }
  fitPreview();
}

void PhotoMeasureView::requestDesign(PhotoDesignKind kind) {
  if (std::optional<MeasuredDesign> design = model_->design(kind)) onDesign_(*design);
}

}  // namespace zelto

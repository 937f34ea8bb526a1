#include "ZeltoApp/Viewport/Measure/MeasurePanel.hpp"

#include <cmath>
#include <mutex>
#include <string>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QSpacerItem>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Viewport/Measure/MeasureSession.hpp"
#include "ZeltoDesignSystem/AppearanceWatcher.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"
#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

namespace measurePanel {
constexpr int padding = static_cast<int>(ZeltoSpacing::medium);
constexpr int stackSpacing = static_cast<int>(ZeltoSpacing::xSmall);
constexpr int headerGap = static_cast<int>(ZeltoSpacing::medium);
constexpr int columnSpacing = static_cast<int>(ZeltoSpacing::medium);
constexpr int rowSpacing = static_cast<int>(ZeltoSpacing::xxSmall);
constexpr double cornerRadius = ZeltoRadius::medium;
constexpr double backgroundOpacity = 0.85;
constexpr double borderOpacity = 0.12;

QString decimalText(double value, int fractionDigits) {
  DecimalTextOptions options;
  options.minimumFractionDigits = fractionDigits;
  return QString::fromStdString(localizedDecimalText(value, fractionDigits, QLocale().name().toStdString(), options));
}

// The grid is one element: its labels are not reported, its name reads every row.
class ResultsAccessible : public QAccessibleWidget {
 public:
  explicit ResultsAccessible(MeasureResultsGrid* grid) : QAccessibleWidget(grid, QAccessible::StaticText) {}
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) {
      return static_cast<const MeasureResultsGrid*>(widget())->spokenText();
    }
    return QAccessibleWidget::text(kind);
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

QAccessibleInterface* resultsAccessible(const QString&, QObject* object) {
  if (auto* grid = qobject_cast<MeasureResultsGrid*>(object)) {
    return new ResultsAccessible(grid);
  }
  return nullptr;
}
}  // namespace measurePanel

MeasureResultsGrid::MeasureResultsGrid(QWidget* parent) : QWidget(parent), grid_(new QGridLayout(this)) {
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(measurePanel::resultsAccessible); });
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setHorizontalSpacing(measurePanel::columnSpacing);
  grid_->setVerticalSpacing(measurePanel::rowSpacing);
  grid_->setColumnStretch(2, 1);
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::fontsChanged, this, [this] { setRows(rows_); });
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::colorsChanged, this, [this] { setRows(rows_); });
}

void MeasureResultsGrid::setRows(const std::vector<Row>& rows) {
  rows_ = rows;
  while (QLayoutItem* item = grid_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const QFont font = Font::zeltoValue();
  for (std::size_t index = 0; index < rows_.size(); ++index) {
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    label->setText(rows_[index].label);
    label->setFont(font);
    setSecondaryForeground(*label);
    auto* value = new QLabel(this);
    value->setTextFormat(Qt::PlainText);
    value->setText(rows_[index].value);
    value->setFont(font);
    const int row = static_cast<int>(index);
    grid_->addWidget(label, row, 0, Qt::AlignLeft);
    grid_->addWidget(value, row, 1, Qt::AlignLeft);
    // Shown now rather than at the next turn of the event loop, so that the panel's height counts
    // them when it is fitted.
    label->show();
    value->show();
  }
  QAccessibleEvent changed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&changed);
}

QString MeasureResultsGrid::spokenText() const {
  QStringList parts;
  for (const Row& row : rows_) {
    parts.append(row.label + QLatin1Char(' ') + row.value);
  }
  return parts.join(QStringLiteral(", "));
}

MeasurePanel::MeasurePanel(MeasureSession& session, std::function<DisplayUnit()> displayUnit, QWidget* parent)
    : QFrame(parent),
      session_(session),
      displayUnit_(std::move(displayUnit)),
      title_(new QWidget(this)),
      titleIcon_(new QLabel(title_)),
      titleText_(new QLabel(appText("Mesurer"), title_)),
      buttons_(new QWidget(this)),
      clearButton_(new QPushButton(appText("Effacer"), buttons_)),
      finishButton_(new QPushButton(appText("Terminer"), buttons_)),
      header_(new QBoxLayout(QBoxLayout::LeftToRight)),
      headerGap_(new QSpacerItem(measurePanel::headerGap, 0, QSizePolicy::Expanding, QSizePolicy::Minimum)),
      hint_(new QLabel(this)),
      firstPoint_(new QLabel(this)),
      results_(new MeasureResultsGrid(this)) {
  setObjectName(QStringLiteral("measure.panel"));
  clearButton_->setObjectName(QStringLiteral("measure.clear"));
  finishButton_->setObjectName(QStringLiteral("measure.finish"));
  hint_->setObjectName(QStringLiteral("measure.hint"));
  firstPoint_->setObjectName(QStringLiteral("measure.firstPoint"));
  results_->setObjectName(QStringLiteral("measure.results"));
  setFixedWidth(static_cast<int>(ZeltoLayout::measurePanelWidth));
  setAttribute(Qt::WA_TranslucentBackground);

  auto* titleLayout = new QHBoxLayout(title_);
  titleLayout->setContentsMargins(0, 0, 0, 0);
  titleLayout->setSpacing(measurePanel::stackSpacing);
  titleLayout->addWidget(titleIcon_);
  titleLayout->addWidget(titleText_);
  titleText_->setTextFormat(Qt::PlainText);
  title_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

  auto* buttonLayout = new QHBoxLayout(buttons_);
  buttonLayout->setContentsMargins(0, 0, 0, 0);
  buttonLayout->setSpacing(measurePanel::stackSpacing);
  buttonLayout->addWidget(clearButton_);
  buttonLayout->addWidget(finishButton_);
  buttons_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

  header_->setSpacing(0);
  header_->addWidget(title_, 0, Qt::AlignLeft | Qt::AlignVCenter);
  header_->addItem(headerGap_);
  header_->addWidget(buttons_, 0, Qt::AlignLeft | Qt::AlignVCenter);

  for (QLabel* label : {hint_, firstPoint_}) {
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
  }
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(measurePanel::padding, measurePanel::padding, measurePanel::padding, measurePanel::padding);
  stack->setSpacing(measurePanel::stackSpacing);
  stack->addLayout(header_);
  stack->addWidget(hint_);
  stack->addWidget(firstPoint_);
  stack->addWidget(results_);

  connect(clearButton_, &QPushButton::clicked, this, [this] { session_.setPoints({}); });
  connect(finishButton_, &QPushButton::clicked, this, [this] { session_.setActive(false); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), parent ? parent : this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] { session_.setActive(false); });
  connect(this, &QObject::destroyed, escape, &QObject::deleteLater);

  connect(&session_, &MeasureSession::pointsChanged, this, &MeasurePanel::refresh);
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::fontsChanged, this, [this] {
    applyFonts();
    refresh();
  });
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::colorsChanged, this, [this] {
    applyFonts();
    update();
  });
  applyFonts();
  refresh();
}

QString MeasurePanel::lengthText(double millimeters) const {
  if (displayUnit_() == DisplayUnit::inches) {
    return measurePanel::decimalText(millimeters / millimetersPerInch, 3) + QStringLiteral(" in");
  }
  return measurePanel::decimalText(millimeters, 2) + QStringLiteral(" mm");
}

QString MeasurePanel::firstPointText(const MeasurePoint& point) const {
  if (const auto* circle = std::get_if<MeasurePoint::CircleCenter>(&point.kind)) {
    return appText("Premier point : centre d’un cercle de %1.", lengthText(circle->diameter));
  }
  if (std::holds_alternative<MeasurePoint::Face>(point.kind)) {
    return appText("Premier point : sur une face.");
  }
  if (std::holds_alternative<MeasurePoint::EdgeMidpoint>(point.kind)) {
    return appText("Premier point : milieu d’une arête.");
  }
  return appText("Premier point : un sommet.");
}

std::vector<MeasureResultsGrid::Row> MeasurePanel::measureRows(const MeasurePoint& first,
                                                               const MeasurePoint& second) const {
  const Vector3d a = first.position;
  const Vector3d b = second.position;
  std::vector<MeasureResultsGrid::Row> rows{
      {appText("Distance"), lengthText(a.distance(b))},
      {appText("ΔX"), lengthText(std::abs(b.x - a.x))},
      {appText("ΔY"), lengthText(std::abs(b.y - a.y))},
      {appText("ΔZ"), lengthText(std::abs(b.z - a.z))},
  };
  const auto* faceA = std::get_if<MeasurePoint::Face>(&first.kind);
  const auto* faceB = std::get_if<MeasurePoint::Face>(&second.kind);
  if (const auto thickness = MeasurePoint::wallThickness(first, second)) {
    rows.push_back({appText("Épaisseur"), lengthText(*thickness)});
  } else if (faceA && faceB) {
    const double degrees = MeasurePoint::angleBetween(faceA->normal, faceB->normal);
    rows.push_back({appText("Angle"), appText("%1 °", measurePanel::decimalText(degrees, 2))});
  }
  for (const double diameter : MeasurePoint::diameters(first, second)) {
    rows.push_back({appText("Diamètre"), appText("Ø %1", lengthText(diameter))});
  }
  return rows;
}

void MeasurePanel::refresh() {
  const std::vector<MeasurePoint>& points = session_.points();
  clearButton_->setVisible(!points.empty());
  const auto pair = session_.pair();
  hint_->setVisible(!pair);
  firstPoint_->setVisible(points.size() == 1);
  results_->setVisible(pair.has_value());
  if (pair) {
    results_->setRows(measureRows(pair->first, pair->second));
  } else {
    results_->setRows({});
    hint_->setText(points.empty() ? appText("Cliquez un premier point : sommet, arête, face ou trou.")
                                  : appText("Cliquez le second point."));
    firstPoint_->setText(points.size() == 1 ? firstPointText(points.front()) : QString());
  }
  arrangeHeader();
  fitHeight();
}

void MeasurePanel::fitHeight() {
  // The panel floats over the viewport, in no layout: it takes the height its content needs at
  // its fixed width.
  QLayout* stack = layout();
  stack->activate();
  const int height = stack->hasHeightForWidth() ? stack->totalHeightForWidth(width()) : stack->totalSizeHint().height();
  resize(width(), height);
}

void MeasurePanel::applyFonts() {
  QFont titleFont = Font::zeltoCaption();
  titleFont.setWeight(QFont::DemiBold);
  titleText_->setFont(titleFont);
  const int iconSide = QFontMetrics(titleFont).height();
  titleIcon_->setPixmap(
      SymbolIcon::pixmap("ruler", palette().color(QPalette::WindowText), iconSide, devicePixelRatioF()));
  const QFont caption = Font::zeltoCaption();
  for (QPushButton* button : {clearButton_, finishButton_}) {
    button->setFont(caption);
  }
  hint_->setFont(caption);
  firstPoint_->setFont(caption);
  setSecondaryForeground(*hint_);
}

void MeasurePanel::arrangeHeader() {
  const int available = width() - 2 * measurePanel::padding;
  const int needed = title_->sizeHint().width() + measurePanel::headerGap + buttons_->sizeHint().width();
  const bool stacked = needed > available;
  headerStacked_ = stacked;
  header_->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  header_->setSpacing(stacked ? measurePanel::stackSpacing : 0);
  headerGap_->changeSize(stacked ? 0 : measurePanel::headerGap, 0,
                         stacked ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
  header_->invalidate();
}

void MeasurePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor background = palette().color(QPalette::Window);
  background.setAlphaF(measurePanel::backgroundOpacity);
  QColor border = palette().color(QPalette::WindowText);
  border.setAlphaF(measurePanel::borderOpacity);
  painter.setPen(QPen(border, 1));
  painter.setBrush(background);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), measurePanel::cornerRadius,
                          measurePanel::cornerRadius);
}

void MeasurePanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  arrangeHeader();
}

bool MeasurePanel::event(QEvent* event) {
  const bool handled = QFrame::event(event);
  if (changesFontsOrScale(*event)) {
    applyFonts();
    refresh();
  } else if (changesColors(*event)) {
    applyFonts();
  }
  return handled;
}

}  // namespace zelto

#include "ZeltoApp/Profiles/Calibration/CalibrationDiagrams.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Profiles/Calibration/CalibrationTexts.hpp"
#include "ZeltoDesignSystem/Accessibility.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/Palette.hpp"

namespace zelto {

namespace couponLayout {

Plate plate(double canvasWidth) {
  const double width = std::min(canvasWidth - 20, 440.0);
  return {(canvasWidth - width) / 2, width};
}

double holeRadius(std::string_view label) {
  double diameter = 0;
  const char* end = label.data() + label.size();
  const auto [stop, error] = std::from_chars(label.data(), end, diameter, std::chars_format::fixed);
  if (label.empty() || error != std::errc() || stop != end || !std::isfinite(diameter)) return unreadableHoleRadius;
  return 1.3 * diameter + 4;
}

double holeCentreX(double canvasWidth, std::size_t index, std::size_t holeCount) {
  const Plate placed = plate(canvasWidth);
  return placed.x + placed.width / static_cast<double>(holeCount) * (static_cast<double>(index) + 0.5);
}

double pinCentreX(double canvasWidth, std::size_t index, std::size_t holeCount) {
  return holeCentreX(canvasWidth, index + 1, holeCount);
}

}  // namespace couponLayout

double resultBarWidth(double value, double maximum, double trackWidth) {
  const double share = std::abs(value) / (maximum > 0.01 ? maximum : 0.01);
  if (share > 1) return trackWidth;
  return std::min(trackWidth, std::max(4.0, trackWidth * share));
}

namespace calibrationDiagramsDetail {

QColor withOpacity(QColor color, double opacity) {
  color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
  return color;
}

QPen roundPen(const QColor& color, double width) {
  QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  pen.setMiterLimit(10);
  return pen;
}

QRectF circle(double diameter, double x, double y) { return {x - diameter / 2, y - diameter / 2, diameter, diameter}; }

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  painter.fillPath(path, color);
}

void strokeLine(QPainter& painter, QPointF from, QPointF to, const QColor& color, double width) {
  painter.setPen(roundPen(color, width));
  painter.drawLine(from, to);
}

void doubleArrow(QPainter& painter, QPointF from, QPointF to, const QColor& color) {
  strokeLine(painter, from, to, color, 1.5);
  const double direction = std::atan2(to.y() - from.y(), to.x() - from.x());
  for (const auto& [end, back] : {std::pair{from, direction}, std::pair{to, direction + M_PI}}) {
    for (const double turn : {-0.45, 0.45}) {
      const QPointF tip(end.x() + 8 * std::cos(back + turn), end.y() + 8 * std::sin(back + turn));
      strokeLine(painter, end, tip, color, 1.5);
    }
  }
}

enum class Anchor { centre, leading };

void text(QPainter& painter, const QString& words, QPointF at, Anchor anchor, const QColor& color) {
  const QFontMetricsF metrics(painter.font());
  const double width = metrics.horizontalAdvance(words);
  const double left = anchor == Anchor::centre ? at.x() - width / 2 : at.x();
  painter.setPen(color);
  painter.drawText(QPointF(left, at.y() + (metrics.ascent() - metrics.descent()) / 2), words);
}

QColor primary(const QWidget& widget) { return widget.palette().color(QPalette::WindowText); }
QColor background(const QWidget& widget) { return widget.palette().color(QPalette::Window); }

// A drawing is one picture, named by its description.
class CanvasAccessible : public QAccessibleWidget {
 public:
  explicit CanvasAccessible(CalibrationCanvas* canvas) : QAccessibleWidget(canvas, QAccessible::Graphic) {}
};

}  // namespace calibrationDiagramsDetail

using namespace calibrationDiagramsDetail;

CalibrationCanvas::CalibrationCanvas(int height, const QString& description, QWidget* parent) : QWidget(parent) {
  installAccessibleInterface<CalibrationCanvas, CanvasAccessible>();
  setFixedHeight(height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(description);
}

QSize CalibrationCanvas::sizeHint() const { return {480, height()}; }

void CalibrationCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(Font::zeltoCaption());
  draw(painter, width(), height());
}

ShrinkingHoleDiagram::ShrinkingHoleDiagram(QWidget* parent)
    : CalibrationCanvas(170,
                        appText("Schéma : le trou prévu, en pointillés, et le trou imprimé, plus petit, entouré d’un "
                                "anneau de plastique écrasé."),
                        parent) {}

void ShrinkingHoleDiagram::draw(QPainter& painter, double width, double height) const {
  const double cx = width / 2;
  const double cy = height / 2 - 6;
  fillRounded(painter, {cx - 120, cy - 72, 240, 144}, 10, withOpacity(SystemColor::secondaryLabel(), 0.18));
  QPainterPath ring;
  ring.setFillRule(Qt::OddEvenFill);
  ring.addEllipse(circle(116, cx, cy));
  ring.addEllipse(circle(92, cx, cy));
  painter.fillPath(ring, withOpacity(SystemColor::orange(), 0.45));
  painter.setPen(Qt::NoPen);
  painter.setBrush(background(*this));
  painter.drawEllipse(circle(92, cx, cy));
  painter.setBrush(Qt::NoBrush);
  QPen dashed = roundPen(SystemColor::accent(), 2);
  dashed.setDashPattern({6.0 / 2, 5.0 / 2});
  painter.setPen(dashed);
  painter.drawEllipse(circle(116, cx, cy));
  painter.setPen(roundPen(primary(*this), 2.5));
  painter.drawEllipse(circle(92, cx, cy));
  doubleArrow(painter, {cx - 46, cy}, {cx + 46, cy}, primary(*this));
  text(painter, appText("imprimé"), {cx, cy - 12}, Anchor::centre, primary(*this));
  text(painter, appText("prévu"), {cx + 68, cy - 52}, Anchor::leading, primary(*this));
  text(painter, appText("plastique écrasé : le trou rétrécit"), {cx, cy + 74}, Anchor::centre, primary(*this));
}

CouponDiagram::CouponDiagram(QStringList holes, QStringList clearances, QWidget* parent)
    : CalibrationCanvas(static_cast<int>(couponLayout::height),
                        appText("Schéma de la pièce vue de dessus : six trous de 3 à 10 mm en haut, quatre trous de "
                                "8 mm en bas, et quatre pions séparés à jeux de 0,1 à 0,4 mm."),
                        parent),
      holes_(std::move(holes)),
      clearances_(std::move(clearances)) {}

void CouponDiagram::draw(QPainter& painter, double width, double) const {
  using namespace couponLayout;
  const Plate placed = plate(width);
  const QColor accent = SystemColor::accent();
  QPainterPath outline;
  outline.addRoundedRect(QRectF(placed.x, plateTop, placed.width, plateHeight), 8, 8);
  painter.fillPath(outline, withOpacity(accent, 0.15));
  painter.strokePath(outline, roundPen(accent, 1.5));
  const auto count = static_cast<std::size_t>(holes_.size());
  // Without test holes there is no column to place the pins by: the plate stays empty.
  if (count > 0) {
    for (std::size_t i = 0; i < count; ++i) {
      const QString& label = holes_[static_cast<qsizetype>(i)];
      const double x = holeCentreX(width, i, count);
      const double radius = holeRadius(label.toStdString());
      painter.setPen(roundPen(primary(*this), 1.5));
      painter.setBrush(background(*this));
      painter.drawEllipse(QPointF(x, holeRowY), radius, radius);
      text(painter, QString::fromStdString(couponHoleLabel(label.toStdString())), {x, 66}, Anchor::centre,
           primary(*this));
    }
    painter.setBrush(Qt::NoBrush);
    for (std::size_t j = 0; j < static_cast<std::size_t>(clearances_.size()); ++j) {
      const double x = pinCentreX(width, j, count);
      painter.setPen(roundPen(primary(*this), 1.5));
      painter.drawEllipse(circle(28, x, fitHoleRowY));
      painter.setPen(Qt::NoPen);
      painter.setBrush(withOpacity(accent, 0.55));
      painter.drawEllipse(circle(24, x, pinRowY));
      painter.setBrush(Qt::NoBrush);
      text(painter, QString::fromStdString(couponPinLabel(clearances_[static_cast<qsizetype>(j)].toStdString())),
           {x, 168}, Anchor::centre, primary(*this));
    }
  }
  text(painter, appText("trous de 8 mm"), {placed.x + 8, fitHoleRowY}, Anchor::leading, SystemColor::secondaryLabel());
  text(painter, appText("pions"), {placed.x + 8, pinRowY}, Anchor::leading, SystemColor::secondaryLabel());
}

CaliperDiagram::CaliperDiagram(QWidget* parent)
    : CalibrationCanvas(170,
                        appText("Schéma : les becs intérieurs du pied à coulisse écartés dans le trou, puis une "
                                "seconde mesure tournée de 90 degrés. On garde la plus petite valeur."),
                        parent) {}

void CaliperDiagram::draw(QPainter& painter, double width, double height) const {
  const double cx = 0.32 * width;
  const double cy = height / 2;
  fillRounded(painter, {cx - 90, cy - 75, 180, 150}, 10, withOpacity(SystemColor::secondaryLabel(), 0.18));
  painter.setBrush(background(*this));
  painter.setPen(roundPen(primary(*this), 2));
  painter.drawEllipse(circle(104, cx, cy));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(roundPen(SystemColor::accent(), 4));
  for (const double side : {-1.0, 1.0}) {
    const QPointF jaw[] = {{cx + side * 50, cy - 70}, {cx + side * 50, cy - 8}, {cx + side * 40, cy + 4}};
    painter.drawPolyline(jaw, 3);
  }
  text(painter, appText("① mesure"), {cx, cy - 82}, Anchor::centre, primary(*this));
  doubleArrow(painter, {cx, cy - 49}, {cx, cy + 49}, SystemColor::orange());
  text(painter, appText("② à 90°"), {cx + 10, cy + 28}, Anchor::leading, primary(*this));
  const double left = 0.62 * width;
  text(painter, appText("1. remettre à zéro"), {left, cy - 40}, Anchor::leading, primary(*this));
  text(painter, appText("2. becs du haut dans le trou"), {left, cy - 14}, Anchor::leading, primary(*this));
  text(painter, appText("3. écarter sans forcer"), {left, cy + 12}, Anchor::leading, primary(*this));
  text(painter, appText("4. garder la plus petite valeur"), {left, cy + 38}, Anchor::leading, primary(*this));
}

FitDiagram::FitDiagram(QWidget* parent)
    : CalibrationCanvas(170,
                        appText("Schéma en coupe : un pion trop large qui force, un pion juste qui entre sans jeu, un "
                                "pion trop fin qui flotte."),
                        parent) {}

void FitDiagram::draw(QPainter& painter, double width, double) const {
  struct Case {
    const char* words;
    double inset;
    QColor color;
  };
  const Case cases[] = {{"trop serré", -6, SystemColor::red()},
                        {"juste", 1.5, SystemColor::green()},
                        {"trop lâche", 9, SystemColor::orange()}};
  QFont bold = painter.font();
  bold.setBold(true);
  for (int k = 0; k < 3; ++k) {
    const double t = width / 3 * (k + 0.5);
    const QColor wall = withOpacity(SystemColor::secondaryLabel(), 0.35);
    painter.fillRect(QRectF(t - 69, 60, 34, 66), wall);
    painter.fillRect(QRectF(t + 35, 60, 34, 66), wall);
    const double pinWidth = 70 - 2 * cases[k].inset;
    QPainterPath pin;
    pin.addRoundedRect(QRectF(t - pinWidth / 2, 20, pinWidth, 112), 4, 4);
    painter.fillPath(pin, withOpacity(SystemColor::accent(), 0.6));
    painter.strokePath(pin, roundPen(cases[k].color, 2));
    painter.save();
    painter.setFont(bold);
    text(painter, appText(cases[k].words), {t, 148}, Anchor::centre, primary(*this));
    painter.restore();
  }
}

ResultBar::ResultBar(double value, double maximum, const QColor& color, QWidget* parent)
    : QWidget(parent), value_(value), maximum_(maximum), color_(color) {
  setFixedHeight(10);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double ResultBar::fillWidth() const { return resultBarWidth(value_, maximum_, width()); }

void ResultBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath capsule;
  capsule.addRoundedRect(QRectF(0, 0, fillWidth(), height()), height() / 2.0, height() / 2.0);
  painter.fillPath(capsule, color_);
}

CalibrationResultDiagram::CalibrationResultDiagram(const QString& title, double current, double proposed,
                                                   double maximum, QWidget* parent)
    : QWidget(parent), current_(current), proposed_(proposed), maximum_(maximum) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* heading = new QLabel(title, this);
  QFont headingFont = Font::zeltoInspector();
  headingFont.setWeight(QFont::DemiBold);
  heading->setFont(headingFont);
  column->addWidget(heading);
  currentBar_ = addRow(appText("Actuel"), current, SystemColor::secondaryLabel(), currentValue_);
  proposedBar_ = addRow(appText("Nouveau"), proposed, SystemColor::accent(), proposedValue_);
  setAccessibleName(title + QStringLiteral(", ") + appText("Actuel") + QStringLiteral(" ") + currentText() +
                    QStringLiteral(", ") + appText("Nouveau") + QStringLiteral(" ") + proposedText());
}

ResultBar* CalibrationResultDiagram::addRow(const QString& label, double value, const QColor& color,
                                            QLabel*& valueLabel) {
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  auto* name = new QLabel(label, this);
  name->setFont(Font::zeltoCaption());
  name->setFixedWidth(72);
  auto* bar = new ResultBar(value, maximum_, color, this);
  valueLabel = new QLabel(QString::fromStdString(resultValueText(value, QLocale().name().toStdString())), this);
  valueLabel->setFont(Font::zeltoValue());
  valueLabel->setFixedWidth(72);
  valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(name, 0, Qt::AlignVCenter);
  row->addWidget(bar, 1, Qt::AlignVCenter);
  row->addWidget(valueLabel, 0, Qt::AlignVCenter);
  qobject_cast<QVBoxLayout*>(layout())->addLayout(row);
  return bar;
}

QString CalibrationResultDiagram::currentText() const { return currentValue_->text(); }
QString CalibrationResultDiagram::proposedText() const { return proposedValue_->text(); }

}  // namespace zelto

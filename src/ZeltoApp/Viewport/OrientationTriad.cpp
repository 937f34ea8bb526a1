#include "ZeltoApp/Viewport/OrientationTriad.hpp"

#include <array>
#include <cmath>
#include <mutex>
#include <numbers>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <QWindow>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Viewport/ViewportOrientation.hpp"
#include "ZeltoDesignSystem/AppearanceWatcher.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/TextScale.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

namespace orientationTriad {
// A step of the accessibility turns: 15 degrees.
constexpr float step = std::numbers::pi_v<float> / 12;
constexpr double glassOpacity = 0.85;
constexpr double glassBorderOpacity = 0.12;
constexpr double outlineWidth = 1.5;
constexpr double smallestLabelScale = 0.6;

// The bubbles in the order they are made, which is also their order for assistive technologies.
constexpr std::array<ViewDirection, 6> bubbleOrder = {ViewDirection::front, ViewDirection::back, ViewDirection::left,
                                                      ViewDirection::right, ViewDirection::top,  ViewDirection::bottom};

QColor axisColor(ViewDirection direction) {
  switch (direction) {
    case ViewDirection::right:
    case ViewDirection::left:
      return Color::zeltoAxisX();
    case ViewDirection::back:
    case ViewDirection::front:
      return Color::zeltoAxisY();
    case ViewDirection::top:
    case ViewDirection::bottom:
      return Color::zeltoAxisZ();
  }
  return Color::zeltoAxisZ();
}

QString axisLetter(ViewDirection direction) {
  return QString::fromUtf8(axisLabel(direction).substr(axisLabel(direction).size() - 1));
}

QString bubbleHint() { return appText("Oriente la vue de ce côté de la pièce."); }

// One bubble as assistive technologies see it: a button named by its side, valued by its axis
// label. It has no object of its own; the triad's element owns it.
class BubbleAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  BubbleAccessible(OrientationTriad* triad, ViewDirection direction) : triad_(triad), direction_(direction) {}

  bool isValid() const override { return !triad_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return triad_ ? triad_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(triad_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text kind) const override {
    switch (kind) {
      case QAccessible::Name:
        return OrientationTriad::directionName(direction_);
      case QAccessible::Value:
        return QString::fromUtf8(axisLabel(direction_));
      case QAccessible::Description:
        return bubbleHint();
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!triad_) {
      return {};
    }
    const TriadGeometry geometry = triad_->triadGeometry();
    const std::size_t index = static_cast<std::size_t>(direction_);
    const TriadPoint center = geometry.end(triad_->axes()[index]);
    const double reach = geometry.targetDiameter() / 2;
    const QRect local = QRectF(center.x - reach, center.y - reach, 2 * reach, 2 * reach).toAlignedRect();
    return QRect(triad_->mapToGlobal(local.topLeft()), local.size());
  }

  QAccessible::Role role() const override { return QAccessible::Button; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = !triad_ || !triad_->isVisible();
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (triad_ && name == pressAction()) {
      triad_->select(direction_);
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<OrientationTriad> triad_;
  ViewDirection direction_;
};

// The triad: one element holding the six bubbles, with the four turns as named actions.
class TriadAccessible : public QAccessibleWidget {
 public:
  explicit TriadAccessible(OrientationTriad* triad) : QAccessibleWidget(triad, QAccessible::Grouping) {}

  ~TriadAccessible() override {
    for (const QAccessible::Id id : ids_) {
      if (id != 0) {
        QAccessible::deleteAccessibleInterface(id);
      }
    }
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) {
      return appText("Orientation de la vue");
    }
    return QAccessibleWidget::text(kind);
  }

  int childCount() const override { return static_cast<int>(bubbleOrder.size()); }

  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) {
      return nullptr;
    }
    QAccessible::Id& id = ids_[static_cast<std::size_t>(index)];
    if (id == 0) {
      id = QAccessible::registerAccessibleInterface(
          new BubbleAccessible(triad(), bubbleOrder[static_cast<std::size_t>(index)]));
    }
    return QAccessible::accessibleInterface(id);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int index = 0; index < childCount(); ++index) {
      if (ids_[static_cast<std::size_t>(index)] != 0 &&
          QAccessible::accessibleInterface(ids_[static_cast<std::size_t>(index)]) == child) {
        return index;
      }
    }
    return -1;
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint local = triad()->mapFromGlobal(QPoint(x, y));
    const auto direction = triad()->triadGeometry().bubbleAt({double(local.x()), double(local.y())}, triad()->axes());
    if (!direction) {
      return nullptr;
    }
    for (int index = 0; index < childCount(); ++index) {
      if (bubbleOrder[static_cast<std::size_t>(index)] == *direction) {
        return child(index);
      }
    }
    return nullptr;
  }

  QStringList actionNames() const override { return OrientationTriad::turnActionNames(); }
  void doAction(const QString& name) override { triad()->performTurnAction(name); }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  OrientationTriad* triad() const { return static_cast<OrientationTriad*>(widget()); }
  mutable std::array<QAccessible::Id, 6> ids_{};
};

QAccessibleInterface* triadAccessible(const QString&, QObject* object) {
  if (auto* triad = qobject_cast<OrientationTriad*>(object)) {
    return new TriadAccessible(triad);
  }
  return nullptr;
}
}  // namespace orientationTriad

OrientationTriad::OrientationTriad(ViewportOrientation& orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation), arm_(ZeltoLayout::triadArm), bubble_(ZeltoLayout::triadBubble) {
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(orientationTriad::triadAccessible); });
  setObjectName(QStringLiteral("viewport.triad"));
  setAttribute(Qt::WA_TranslucentBackground);
  connect(&orientation_, &ViewportOrientation::axesChanged, this, qOverload<>(&QWidget::update));
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::colorsChanged, this, qOverload<>(&QWidget::update));
  resizeToFit();
}

void OrientationTriad::setArm(double arm) {
  arm_ = arm;
  resizeToFit();
}

void OrientationTriad::setBubble(double bubble) {
  bubble_ = bubble;
  resizeToFit();
}

double OrientationTriad::textScale() const {
  // The application font's starting size is the default text size.
  const double starting = QGuiApplication::font().pointSizeF() / TextScale::factor();
  const double now = font().pointSizeF();
  return starting > 0 && now > 0 ? now / starting : 1.0;
}

TriadGeometry OrientationTriad::triadGeometry() const {
  return TriadGeometry(arm_ * textScale(), bubble_ * textScale());
}

TriadAxes OrientationTriad::axes() const {
  TriadAxes axes{};
  for (std::size_t index = 0; index < allViewDirections.size(); ++index) {
    axes[index] = orientation_.screenAxis(allViewDirections[index]);
  }
  return axes;
}

QString OrientationTriad::directionName(ViewDirection direction) {
  switch (direction) {
    case ViewDirection::right:
      return appText("Droite");
    case ViewDirection::left:
      return appText("Gauche");
    case ViewDirection::back:
      return appText("Arrière");
    case ViewDirection::front:
      return appText("Face");
    case ViewDirection::top:
      return appText("Dessus");
    case ViewDirection::bottom:
      return appText("Dessous");
  }
  return {};
}

QStringList OrientationTriad::turnActionNames() {
  return {appText("Tourner vers la gauche"), appText("Tourner vers la droite"), appText("Basculer vers le haut"),
          appText("Basculer vers le bas")};
}

bool OrientationTriad::performTurnAction(const QString& name) {
  using orientationTriad::step;
  const std::array<std::pair<float, float>, 4> turns = {std::pair{-step, 0.0f}, std::pair{step, 0.0f},
                                                        std::pair{0.0f, -step}, std::pair{0.0f, step}};
  const QStringList names = turnActionNames();
  const auto index = names.indexOf(name);
  if (index < 0) {
    return false;
  }
  if (onTurn_) {
    const auto [horizontal, vertical] = turns[static_cast<std::size_t>(index)];
    onTurn_(horizontal, vertical);
  }
  return true;
}

void OrientationTriad::select(ViewDirection direction) {
  if (onSelect_) {
    onSelect_(direction);
  }
}

QSize OrientationTriad::sizeHint() const {
  const int side = static_cast<int>(std::lround(triadGeometry().side()));
  return {side, side};
}

void OrientationTriad::resizeToFit() {
  const QSize side = sizeHint();
  setFixedSize(side);
  setMask(QRegion(QRect(QPoint(0, 0), side), QRegion::Ellipse));
  update();
}

void OrientationTriad::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const TriadGeometry shape = triadGeometry();
  const TriadAxes shown = axes();
  QColor glass = palette().color(QPalette::Window);
  glass.setAlphaF(orientationTriad::glassOpacity);
  QColor border = palette().color(QPalette::WindowText);
  border.setAlphaF(orientationTriad::glassBorderOpacity);
  painter.setPen(QPen(border, 1));
  painter.setBrush(glass);
  painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));

  const TriadPoint c = shape.center();
  for (const TriadArm& arm : shape.arms(shown)) {
    QColor color = orientationTriad::axisColor(arm.direction);
    color.setAlphaF(static_cast<float>(arm.opacity));
    painter.setPen(QPen(color, arm.width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(c.x, c.y), QPointF(arm.end.x, arm.end.y));
  }
  for (const TriadBubble& bubble : shape.bubbles(shown)) {
    painter.setOpacity(bubble.opacity);
    paintBubble(painter, bubble, shape.bubble());
  }
}

void OrientationTriad::paintBubble(QPainter& painter, const TriadBubble& bubble, double diameter) const {
  const QColor color = orientationTriad::axisColor(bubble.direction);
  const QRectF frame(bubble.center.x - diameter / 2, bubble.center.y - diameter / 2, diameter, diameter);
  const bool positive = TriadGeometry::isPositive(bubble.direction);
  QString label;
  if (positive) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(frame);
    label = orientationTriad::axisLetter(bubble.direction);
  } else {
    const double inset = orientationTriad::outlineWidth / 2;
    painter.setPen(QPen(color, orientationTriad::outlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(frame.adjusted(inset, inset, -inset, -inset));
    label = QString::fromUtf8(axisLabel(bubble.direction));
  }
  QFont font = Font::zeltoAxisLabel();
  font.setPointSizeF(font.pointSizeF() * textScale() / TextScale::factor());
  const double width = QFontMetricsF(font).horizontalAdvance(label);
  const double room = diameter - 2 * orientationTriad::outlineWidth;
  if (width > room && width > 0) {
    font.setPointSizeF(font.pointSizeF() * std::max(room / width, orientationTriad::smallestLabelScale));
  }
  painter.setFont(font);
  painter.setPen(positive ? Color::zeltoOnAxis() : color);
  painter.drawText(frame, Qt::AlignCenter | Qt::TextSingleLine, label);
}

void OrientationTriad::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  drag_.press({event->position().x(), event->position().y()});
  event->accept();
}

void OrientationTriad::mouseMoveEvent(QMouseEvent* event) {
  const auto turn = drag_.move({event->position().x(), event->position().y()}, triadGeometry());
  if (turn && onTurn_) {
    onTurn_(turn->first, turn->second);
  }
  event->accept();
}

void OrientationTriad::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !drag_.isPressed()) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  const TriadPoint start = *drag_.start();
  const TriadPoint end{event->position().x(), event->position().y()};
  if (drag_.release()) {
    const TriadGeometry shape = triadGeometry();
    const TriadAxes shown = axes();
    const auto pressed = shape.bubbleAt(start, shown);
    if (pressed && shape.bubbleAt(end, shown) == pressed) {
      select(*pressed);
    }
  }
  event->accept();
}

bool OrientationTriad::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip: {
      const auto* help = static_cast<QHelpEvent*>(event);
      const auto direction = triadGeometry().bubbleAt({double(help->pos().x()), double(help->pos().y())}, axes());
      if (direction) {
        QToolTip::showText(help->globalPos(), directionName(*direction), this);
      } else {
        QToolTip::hideText();
        event->ignore();
      }
      return true;
    }
    case QEvent::FontChange:
      resizeToFit();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

}  // namespace zelto

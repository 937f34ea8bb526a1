#include "ZeltoDesignSystem/FloatingToolbar.hpp"

#include <algorithm>
#include <cmath>

#include <QBoxLayout>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimerEvent>

#include "ZeltoDesignSystem/Accessibility.hpp"
#include "ZeltoDesignSystem/AppearanceWatcher.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

namespace {
constexpr int toolbarItemSpacing = static_cast<int>(ZeltoSpacing::xSmall);
constexpr int capsuleHorizontalInset = static_cast<int>(ZeltoSpacing::small);
constexpr int capsuleVerticalInset = static_cast<int>(ZeltoSpacing::xSmall);
constexpr int scrollingInset = static_cast<int>(ZeltoSpacing::medium);
constexpr int controlSide = static_cast<int>(ZeltoLayout::triadTarget);
constexpr int symbolSide = 18;
constexpr double glassOpacity = 0.85;
constexpr double glassBorderOpacity = 0.12;
constexpr int spinnerSteps = 12;
constexpr int spinnerInterval = 80;

QPainterPath capsulePath(const QRectF& rect) {
  QPainterPath path;
  const qreal radius = rect.height() / 2;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

// The glass capsule behind the toolbar's items.
class ToolbarCapsule : public QWidget {
 public:
  explicit ToolbarCapsule(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(capsuleHorizontalInset, capsuleVerticalInset, capsuleHorizontalInset,
                               capsuleVerticalInset);
    layout->setSpacing(toolbarItemSpacing);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor glass = palette().color(QPalette::Window);
    glass.setAlphaF(glassOpacity);
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(glassBorderOpacity);
    painter.setPen(QPen(border, 1));
    painter.setBrush(glass);
    painter.drawPath(capsulePath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
  }
};

// What both toolbar buttons show: the symbol, or a spinner while busy, centred in at least 28 × 28.
struct ToolbarIcon {
  static QSize size() { return {controlSide, controlSide}; }

  static void paint(QPainter& painter, const QRect& rect, SymbolName systemImage, const QColor& color, bool isBusy,
                    int spinnerStep) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect square(rect.center().x() - symbolSide / 2 + 1, rect.center().y() - symbolSide / 2 + 1, symbolSide,
                       symbolSide);
    if (!isBusy) {
      painter.drawPixmap(square,
                         SymbolIcon::pixmap(systemImage, color, symbolSide, painter.device()->devicePixelRatioF()));
      return;
    }
    // A small indeterminate spinner: twelve spokes, the leading one darkest.
    const QPointF centre = QRectF(square).center();
    const double outer = symbolSide / 2.0 - 1;
    const double inner = outer / 2;
    for (int spoke = 0; spoke < spinnerSteps; ++spoke) {
      const double angle = 2 * M_PI * spoke / spinnerSteps;
      const int age = (spinnerStep - spoke + spinnerSteps) % spinnerSteps;
      QColor shade = color;
      shade.setAlphaF(static_cast<float>(color.alphaF() * (1.0 - 0.75 * age / spinnerSteps)));
      painter.setPen(QPen(shade, 2, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(centre + QPointF(inner * std::sin(angle), -inner * std::cos(angle)),
                       centre + QPointF(outer * std::sin(angle), -outer * std::cos(angle)));
    }
  }
};

void paintHover(QPainter& painter, const QAbstractButton& button, bool highlighted) {
  if (button.hasFocus()) {
    // Keyboard users see where they are.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(SystemColor::accent(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(button.rect()).adjusted(1, 1, -1, -1), ZeltoRadius::small, ZeltoRadius::small);
  }
  QColor fill;
  if (highlighted) {
    fill = SystemColor::accent();
    fill.setAlphaF(0.18f);
  } else if (button.isDown()) {
    fill = button.palette().color(QPalette::WindowText);
    fill.setAlphaF(0.14f);
  } else if (button.underMouse() && button.isEnabled()) {
    fill = button.palette().color(QPalette::WindowText);
    fill.setAlphaF(0.07f);
  } else {
    return;
  }
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(button.rect()), ZeltoRadius::small, ZeltoRadius::small);
}

QColor primaryForeground(const QAbstractButton& button) {
  return button.palette().color(button.isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
}

void runSpinner(QObject& owner, int& timer, bool busy) {
  if (busy && timer == 0) {
    timer = owner.startTimer(spinnerInterval);
  } else if (!busy && timer != 0) {
    owner.killTimer(timer);
    timer = 0;
  }
}
}  // namespace

FloatingToolbar::FloatingToolbar(QWidget* parent)
    : QWidget(parent), bar_(new ToolbarCapsule(this)), scrollArea_(new QScrollArea(this)) {
  scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->setWidgetResizable(false);
  scrollArea_->viewport()->setAutoFillBackground(false);
  scrollArea_->setAutoFillBackground(false);
  scrollArea_->hide();
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::colorsChanged, bar_, [this] { bar_->update(); });
}

void FloatingToolbar::addItem(QWidget* item) {
  static_cast<QBoxLayout*>(bar_->layout())->addWidget(item, 0, Qt::AlignVCenter);
  bar_->adjustSize();
  arrange();
  updateGeometry();
}

QSize FloatingToolbar::sizeHint() const { return bar_->sizeHint(); }

QSize FloatingToolbar::minimumSizeHint() const { return {2 * scrollingInset + controlSide, bar_->sizeHint().height()}; }

void FloatingToolbar::arrange() {
  const QSize natural = bar_->sizeHint();
  const bool scrolling = natural.width() > width();
  if (scrolling != scrolling_) {
    scrolling_ = scrolling;
    if (scrolling) {
      scrollArea_->setWidget(bar_);
      bar_->setAutoFillBackground(false);
      scrollArea_->show();
    } else {
      scrollArea_->takeWidget();
      bar_->setParent(this);
      bar_->show();
      scrollArea_->hide();
    }
  }
  const int top = std::max(0, (height() - natural.height()) / 2);
  bar_->resize(natural);
  if (scrolling) {
    const QRect window(scrollingInset, top, std::max(0, width() - 2 * scrollingInset), natural.height());
    scrollArea_->setGeometry(window);
    scrollArea_->setMask(
        QRegion(capsulePath(QRectF(0, 0, window.width(), window.height())).toFillPolygon().toPolygon()));
  } else {
    bar_->move((width() - natural.width()) / 2, top);
  }
}

bool FloatingToolbar::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest) {
    arrange();
    updateGeometry();
  }
  return QWidget::event(event);
}

void FloatingToolbar::resizeEvent(QResizeEvent* event) {
  arrange();
  QWidget::resizeEvent(event);
}

ToolbarIconButton::ToolbarIconButton(const QString& title, SymbolName systemImage, std::optional<bool> isOn,
                                     bool isBusy, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), systemImage_(systemImage), isOn_(isOn), isBusy_(isBusy), action_(std::move(action)) {
  installAccessibility();
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::colorsChanged, this, [this] { update(); });
  setTitle(title);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFocusPolicy(Qt::TabFocus);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (action_) {
      action_();
    }
  });
  updateSpinner();
}

void ToolbarIconButton::setTitle(const QString& title) {
  title_ = title;
  setToolTip(title);
  setAccessibleName(title);
  update();
}

void ToolbarIconButton::setSystemImage(SymbolName systemImage) {
  systemImage_ = systemImage;
  update();
}

void ToolbarIconButton::setOn(std::optional<bool> isOn) {
  isOn_ = isOn;
  updateSpinner();
  update();
}

void ToolbarIconButton::setBusy(bool isBusy) {
  isBusy_ = isBusy;
  updateSpinner();
  update();
}

void ToolbarIconButton::updateSpinner() {
  // A busy push button cannot run its action twice; a toggle stays available.
  setEnabled(isOn_.has_value() || !isBusy_);
  runSpinner(*this, spinnerTimer_, isBusy_);
}

QSize ToolbarIconButton::sizeHint() const { return ToolbarIcon::size(); }

void ToolbarIconButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool on = isOn_.value_or(false);
  paintHover(painter, *this, on);
  const QColor color = on ? SystemColor::accent() : primaryForeground(*this);
  ToolbarIcon::paint(painter, rect(), systemImage_, color, isBusy_, spinnerStep_);
}

void ToolbarIconButton::timerEvent(QTimerEvent* event) {
  if (event->timerId() == spinnerTimer_) {
    spinnerStep_ = (spinnerStep_ + 1) % spinnerSteps;
    update();
  }
  QAbstractButton::timerEvent(event);
}

ToolbarMenuButton::ToolbarMenuButton(const QString& title, SymbolName systemImage, bool isBusy,
                                     const std::function<void(QMenu&)>& content, QWidget* parent)
    : QAbstractButton(parent), title_(title), systemImage_(systemImage), isBusy_(isBusy), menu_(new QMenu(this)) {
  installAccessibility();
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::colorsChanged, this, [this] { update(); });
  setToolTip(title);
  setAccessibleName(title);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFocusPolicy(Qt::TabFocus);
  if (content) {
    content(*menu_);
  }
  connect(this, &QAbstractButton::clicked, this, [this] { menu_->popup(mapToGlobal(rect().bottomLeft())); });
  runSpinner(*this, spinnerTimer_, isBusy_);
}

void ToolbarMenuButton::setBusy(bool isBusy) {
  isBusy_ = isBusy;
  runSpinner(*this, spinnerTimer_, isBusy_);
  update();
}

QSize ToolbarMenuButton::sizeHint() const { return ToolbarIcon::size(); }

void ToolbarMenuButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintHover(painter, *this, false);
  ToolbarIcon::paint(painter, rect(), systemImage_, primaryForeground(*this), isBusy_, spinnerStep_);
}

void ToolbarMenuButton::timerEvent(QTimerEvent* event) {
  if (event->timerId() == spinnerTimer_) {
    spinnerStep_ = (spinnerStep_ + 1) % spinnerSteps;
    update();
  }
  QAbstractButton::timerEvent(event);
}

}  // namespace zelto

#include "ZeltoDesignSystem/StatusBar.hpp"

#include <algorithm>

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>

#include "ZeltoDesignSystem/Accessibility.hpp"
#include "ZeltoDesignSystem/AppearanceWatcher.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

namespace {
constexpr int barHorizontalInset = static_cast<int>(ZeltoSpacing::medium);
constexpr int barVerticalInset = static_cast<int>(ZeltoSpacing::xSmall);
constexpr int barRowSpacing = static_cast<int>(ZeltoSpacing::large);
constexpr int barColumnSpacing = static_cast<int>(ZeltoSpacing::xSmall);
constexpr double barMaterialOpacity = 0.92;
}  // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
  installAccessibility();
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setFont(Font::zeltoStatusValue());
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::fontsChanged, this,
          [this] { setFont(Font::zeltoStatusValue()); });
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::colorsChanged, this, [this] { update(); });
}

void StatusBar::addItem(QWidget* item) {
  item->setParent(this);
  items_.push_back(item);
  item->show();
  arrange(width());
  updateGeometry();
}

void StatusBar::addFlexibleSpace(int minimumLength) {
  auto* space = new QWidget(this);
  space->setAttribute(Qt::WA_TransparentForMouseEvents);
  flexibleSpaces_.emplace(space, minimumLength);
  addItem(space);
}

QSize StatusBar::idealSize(const QWidget* item, Qt::Orientation direction) const {
  const auto space = flexibleSpaces_.find(item);
  if (space == flexibleSpaces_.end()) {
    return item->sizeHint();
  }
  return direction == Qt::Horizontal ? QSize(space->second, 0) : QSize(0, space->second);
}

int StatusBar::rowWidth() const {
  int width = 2 * barHorizontalInset;
  for (const QWidget* item : items_) {
    width += idealSize(item, Qt::Horizontal).width();
  }
  return width + barRowSpacing * std::max(0, static_cast<int>(items_.size()) - 1);
}

int StatusBar::rowHeight() const {
  int height = 0;
  for (const QWidget* item : items_) {
    height = std::max(height, idealSize(item, Qt::Horizontal).height());
  }
  return height + 2 * barVerticalInset;
}

int StatusBar::columnHeight() const {
  int height = 2 * barVerticalInset;
  for (const QWidget* item : items_) {
    height += idealSize(item, Qt::Vertical).height();
  }
  return height + barColumnSpacing * std::max(0, static_cast<int>(items_.size()) - 1);
}

QSize StatusBar::sizeHint() const { return {rowWidth(), rowHeight()}; }

QSize StatusBar::minimumSizeHint() const {
  int widest = 0;
  for (const QWidget* item : items_) {
    widest = std::max(widest, idealSize(item, Qt::Vertical).width());
  }
  return {widest + 2 * barHorizontalInset, rowHeight()};
}

int StatusBar::heightForWidth(int width) const { return rowWidth() <= width ? rowHeight() : columnHeight(); }

// Items keep their ideal size: side by side, vertically centred, when the row fits, the width left
// over shared by the flexible spaces; else one under the other at the leading edge.
void StatusBar::arrange(int width) {
  const bool stacked = rowWidth() > width;
  if (stacked != stacked_) {
    stacked_ = stacked;
    // The bar's height for its width changes with the form.
    updateGeometry();
  }
  if (stacked_) {
    int top = barVerticalInset;
    for (QWidget* item : items_) {
      item->setGeometry(QRect(QPoint(barHorizontalInset, top), idealSize(item, Qt::Vertical)));
      top += item->height() + barColumnSpacing;
    }
    return;
  }
  const int middle = rowHeight() / 2;
  int spacesLeft = static_cast<int>(flexibleSpaces_.size());
  int leftOver = std::max(0, width - rowWidth());
  int left = barHorizontalInset;
  for (QWidget* item : items_) {
    QSize size = idealSize(item, Qt::Horizontal);
    if (flexibleSpaces_.contains(item)) {
      const int share = leftOver / spacesLeft--;
      size.rwidth() += share;
      leftOver -= share;
    }
    item->setGeometry(QRect(QPoint(left, middle - size.height() / 2), size));
    left += size.width() + barRowSpacing;
  }
}

bool StatusBar::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest) {
    arrange(width());
    updateGeometry();
  }
  return QWidget::event(event);
}

void StatusBar::resizeEvent(QResizeEvent* event) {
  arrange(width());
  QWidget::resizeEvent(event);
}

void StatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QColor material = palette().color(QPalette::Window);
  material.setAlphaF(barMaterialOpacity);
  painter.fillRect(rect(), material);
}

StatusBarItem::StatusBarItem(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent), label_(new QLabel(label, this)), value_(new QLabel(value, this)) {
  installAccessibility();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(static_cast<int>(ZeltoSpacing::xSmall));
  layout->addWidget(label_, 0, Qt::AlignVCenter);
  layout->addWidget(value_, 0, Qt::AlignVCenter);
  label_->setTextFormat(Qt::PlainText);
  value_->setTextFormat(Qt::PlainText);
  setSecondaryForeground(*label_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::colorsChanged, this,
          [this] { setSecondaryForeground(*label_); });
}

void StatusBarItem::setLabel(const QString& label) { label_->setText(label); }
void StatusBarItem::setValue(const QString& value) { value_->setText(value); }
QString StatusBarItem::label() const { return label_->text(); }
QString StatusBarItem::value() const { return value_->text(); }

bool StatusBarItem::event(QEvent* event) {
  if (changesColors(*event)) {
    setSecondaryForeground(*label_);
  }
  return QWidget::event(event);
}

StatusBadge::StatusBadge(StatusLevel level, const QString& text, QWidget* parent)
    : QWidget(parent), level_(level), symbol_(new QLabel(this)), text_(new QLabel(text, this)) {
  installAccessibility();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(static_cast<int>(ZeltoSpacing::xSmall));
  layout->addWidget(symbol_, 0, Qt::AlignTop);
  layout->addWidget(text_, 1);
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  refreshSymbol();
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::fontsChanged, this, [this] { refreshSymbol(); });
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::colorsChanged, this, [this] { refreshSymbol(); });
}

void StatusBadge::setLevel(StatusLevel level) {
  level_ = level;
  refreshSymbol();
}

void StatusBadge::setText(const QString& text) { text_->setText(text); }
QString StatusBadge::text() const { return text_->text(); }

void StatusBadge::refreshSymbol() {
  // The symbol is as tall as a line of the badge's text.
  const int side = fontMetrics().height();
  symbol_->setFixedSize(side, side);
  symbol_->setPixmap(SymbolIcon::pixmap(symbolName(level_), color(level_), side, devicePixelRatioF()));
}

bool StatusBadge::event(QEvent* event) {
  const bool result = QWidget::event(event);
  if (changesFontsOrScale(*event) || changesColors(*event) || event->type() == QEvent::ScreenChangeInternal) {
    refreshSymbol();
  }
  return result;
}

}  // namespace zelto

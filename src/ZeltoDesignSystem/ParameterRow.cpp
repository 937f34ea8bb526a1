#include "ZeltoDesignSystem/ParameterRow.hpp"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

#include "ZeltoDesignSystem/Accessibility.hpp"
#include "ZeltoDesignSystem/AppearanceWatcher.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

namespace {
// The chip's title inset, inside the bordered capsule's own padding.
constexpr int chipTitleInset = static_cast<int>(ZeltoSpacing::xSmall);
constexpr int chipPadding = static_cast<int>(ZeltoSpacing::small);
constexpr int chipVerticalPadding = static_cast<int>(ZeltoSpacing::xSmall);

QFont sectionHeaderFont() {
  QFont font = Font::zeltoCaption();
  font.setWeight(QFont::DemiBold);
  return font;
}
}  // namespace

ParameterRow::ParameterRow(const QString& label, const std::optional<QString>& help,
                           const std::optional<ParameterIssue>& issue, QWidget* control, InspectorRowStyle style,
                           QWidget* parent)
    : QWidget(parent),
      row_(new InspectorRow(style, label, control, this)),
      badge_(new StatusBadge(StatusLevel::info, QString(), this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(static_cast<int>(ZeltoSpacing::xSmall));
  layout->addWidget(row_);
  layout->addWidget(badge_);
  badge_->setFont(Font::zeltoCaption());
  setHelp(help);
  setIssue(issue);
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::fontsChanged, this,
          [this] { badge_->setFont(Font::zeltoCaption()); });
}

void ParameterRow::setHelp(const std::optional<QString>& help) { setToolTip(help.value_or(QString())); }

void ParameterRow::setIssue(const std::optional<ParameterIssue>& issue) {
  if (issue) {
    badge_->setLevel(issue->level);
    badge_->setText(issue->message);
  }
  // A hidden badge takes neither height nor spacing.
  badge_->setVisible(issue.has_value());
}

SuggestionChip::SuggestionChip(const QString& title, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), title_(title), action_(std::move(action)) {
  installAccessibility();
  setToolTip(QString());
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (action_) {
      action_();
    }
  });
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::colorsChanged, this, [this] { update(); });
}

QSize SuggestionChip::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  return {metrics.horizontalAdvance(title_) + 2 * (chipTitleInset + chipPadding),
          metrics.height() + 2 * chipVerticalPadding};
}

void SuggestionChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = capsule.height() / 2;
  QColor fill = palette().color(QPalette::Button);
  if (isDown()) {
    fill = fill.darker(115);
  } else if (underMouse()) {
    fill = fill.lighter(104);
  }
  QColor border = palette().color(QPalette::WindowText);
  border.setAlphaF(0.2f);
  painter.setPen(QPen(border, 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(capsule, radius, radius);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(rect().adjusted(chipTitleInset + chipPadding, 0, -(chipTitleInset + chipPadding), 0),
                   Qt::AlignCenter | Qt::TextSingleLine, title_);
  if (hasFocus()) {
    QPen focus(SystemColor::accent(), 2);
    painter.setPen(focus);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(capsule.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
  }
}

PanelSectionHeader::PanelSectionHeader(const QString& title, QWidget* parent) : QWidget(parent), title_(title) {
  installAccessibility();
  setFont(sectionHeaderFont());
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::fontsChanged, this,
          [this] { setFont(sectionHeaderFont()); });
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::colorsChanged, this, [this] { update(); });
}

void PanelSectionHeader::setTitle(const QString& title) {
  title_ = title;
  updateGeometry();
  update();
}

QString PanelSectionHeader::displayedTitle() const { return locale().toUpper(title_); }

QSize PanelSectionHeader::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  return {metrics.horizontalAdvance(displayedTitle()), metrics.height()};
}

void PanelSectionHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(SystemColor::secondaryLabel());
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fontMetrics().elidedText(displayedTitle(), Qt::ElideRight, width()));
}

}  // namespace zelto

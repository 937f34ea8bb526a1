#include "ZeltoDesignSystem/InspectorRow.hpp"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include "ZeltoDesignSystem/Accessibility.hpp"
#include "ZeltoDesignSystem/AppearanceWatcher.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/TextScale.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

namespace {
constexpr int rowSpacing = static_cast<int>(ZeltoSpacing::small);
constexpr int stackSpacing = static_cast<int>(ZeltoSpacing::xSmall);

int wrappedHeight(const QWidget& widget, int width) {
  if (widget.hasHeightForWidth()) {
    const int height = widget.heightForWidth(std::max(1, width));
    if (height >= 0) {
      return height;
    }
  }
  return widget.sizeHint().height();
}

// The height of the first line of text the widget shows: a label's first line, or the whole of
// a one-line control.
int firstLineHeight(const QWidget& widget, int height) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    return std::min(height, label->fontMetrics().height() + 2 * label->margin());
  }
  return height;
}
}  // namespace

InspectorRow::InspectorRow(InspectorRowStyle style, const QString& label, QWidget* content, QWidget* parent)
    : QWidget(parent), style_(style), label_(new QLabel(label, this)), content_(content) {
  installAccessibility();
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  content_->setParent(this);
  if (style_.column == InspectorRowStyle::Column::value) {
    applyValueStyle();
  }
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::fontsChanged, this, [this] {
    if (style_.column == InspectorRowStyle::Column::value) {
      applyValueStyle();
    }
    relayout();
  });
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::colorsChanged, this, [this] {
    if (style_.column == InspectorRowStyle::Column::value) {
      applyValueStyle();
    }
  });
}

InspectorRow::InspectorRow(const QString& label, const QString& value, QWidget* parent)
    : InspectorRow(InspectorRowStyle::zeltoInspectorValue(), label, new QLabel(value), parent) {}

void InspectorRow::setLabel(const QString& label) {
  label_->setText(label);
  updateGeometry();
}

void InspectorRow::setValue(const QString& value) {
  if (auto* text = qobject_cast<QLabel*>(content_); text && style_.column == InspectorRowStyle::Column::value) {
    text->setText(value);
    updateGeometry();
  }
}

QString InspectorRow::labelText() const { return label_->text(); }

QString InspectorRow::valueText() const {
  const auto* text = qobject_cast<const QLabel*>(content_);
  return text ? text->text() : QString();
}

void InspectorRow::applyValueStyle() {
  content_->setFont(Font::zeltoInspectorValue());
  setSecondaryForeground(*content_);
  if (auto* text = qobject_cast<QLabel*>(content_)) {
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignRight | Qt::AlignTop);
  }
}

int InspectorRow::labelIdealWidth() const {
  const QFontMetrics metrics = label_->fontMetrics();
  int widest = 0;
  for (const QString& line : label_->text().split(QLatin1Char('\n'))) {
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  // One pixel more than the advance: the wrapping of QLabel rounds the other way.
  return widest + 2 * label_->margin() + 1;
}

int InspectorRow::contentWidthIn(int frame) const {
  // Controls that want room (text fields, sliders) fill the column; the others keep their ideal
  // width at its trailing edge.
  const bool grows = (content_->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) != 0;
  const int wanted = grows ? content_->maximumWidth() : content_->sizeHint().width();
  return std::clamp(wanted, 0, std::max(0, frame));
}

InspectorRow::Arrangement InspectorRow::arrangement(int width) const {
  width = std::max(0, width);
  Arrangement result;
  if (TextScale::isAccessibilitySize()) {
    const int labelHeight = wrappedHeight(*label_, width);
    const int contentWidth = contentWidthIn(width);
    const int contentHeight = wrappedHeight(*content_, contentWidth);
    result.label = QRect(0, 0, width, labelHeight);
    result.content = QRect(width - contentWidth, labelHeight + stackSpacing, contentWidth, contentHeight);
    result.height = labelHeight + stackSpacing + contentHeight;
    return result;
  }
  int labelWidth = 0;
  int contentWidth = 0;
  switch (style_.column) {
    case InspectorRowStyle::Column::control: {
      const int frame = std::min(width, TextScale::scaled(ZeltoLayout::inspectorControlWidth));
      contentWidth = contentWidthIn(frame);
      labelWidth = std::max(0, width - frame - rowSpacing);
      break;
    }
    case InspectorRowStyle::Column::wideControl:
      labelWidth = std::min(labelIdealWidth(), width);
      contentWidth = contentWidthIn(width - labelWidth - rowSpacing);
      break;
    case InspectorRowStyle::Column::value:
      contentWidth = std::min(content_->sizeHint().width(), width);
      labelWidth = std::max(0, width - contentWidth - rowSpacing);
      break;
  }
  const int labelHeight = wrappedHeight(*label_, labelWidth);
  const int contentHeight = wrappedHeight(*content_, contentWidth);
  // Centres the label's first line on the content's first line.
  const int labelCentre = firstLineHeight(*label_, labelHeight) / 2;
  const int contentCentre = firstLineHeight(*content_, contentHeight) / 2;
  const int labelTop = std::max(0, contentCentre - labelCentre);
  const int contentTop = std::max(0, labelCentre - contentCentre);
  result.label = QRect(0, labelTop, labelWidth, labelHeight);
  result.content = QRect(width - contentWidth, contentTop, contentWidth, contentHeight);
  result.height = std::max(labelTop + labelHeight, contentTop + contentHeight);
  return result;
}

QSize InspectorRow::sizeHint() const {
  int width = 0;
  if (TextScale::isAccessibilitySize()) {
    width = std::max(labelIdealWidth(), content_->sizeHint().width());
  } else if (style_.column == InspectorRowStyle::Column::control) {
    width = labelIdealWidth() + rowSpacing + TextScale::scaled(ZeltoLayout::inspectorControlWidth);
  } else {
    width = labelIdealWidth() + rowSpacing + content_->sizeHint().width();
  }
  return {width, arrangement(width).height};
}

QSize InspectorRow::minimumSizeHint() const {
  const int content = style_.column == InspectorRowStyle::Column::control
                          ? TextScale::scaled(ZeltoLayout::inspectorControlWidth)
                          : content_->minimumSizeHint().width();
  const int width =
      TextScale::isAccessibilitySize() ? content : content + rowSpacing + 4 * label_->fontMetrics().averageCharWidth();
  return {width, arrangement(width).height};
}

void InspectorRow::relayout() {
  updateGeometry();
  const Arrangement placed = arrangement(width());
  label_->setGeometry(placed.label);
  content_->setGeometry(placed.content);
}

bool InspectorRow::event(QEvent* event) {
  if (style_.column == InspectorRowStyle::Column::value && changesColors(*event)) {
    applyValueStyle();
  }
  const bool result = QWidget::event(event);
  if (changesFontsOrScale(*event) || event->type() == QEvent::LayoutRequest) {
    relayout();
  }
  return result;
}

void InspectorRow::resizeEvent(QResizeEvent* event) {
  const Arrangement placed = arrangement(width());
  label_->setGeometry(placed.label);
  content_->setGeometry(placed.content);
  QWidget::resizeEvent(event);
}

UnitField::UnitField(QWidget* field, QWidget* accessory, QWidget* parent)
    : QWidget(parent), field_(field), accessory_(accessory) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(static_cast<int>(ZeltoSpacing::xSmall));
  layout->addWidget(field_, 0, Qt::AlignVCenter);
  layout->addWidget(accessory_, 0, Qt::AlignVCenter);
  if (auto* line = qobject_cast<QLineEdit*>(field_)) {
    line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field_)) {
    spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (auto* unit = qobject_cast<QLabel*>(accessory_)) {
    unit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  applyWidths();
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::fontsChanged, this, [this] { applyWidths(); });
  connect(&AppearanceWatcher::instance(), &AppearanceWatcher::colorsChanged, this, [this] {
    if (dimmedAccessory_) {
      setSecondaryForeground(*accessory_);
    }
  });
}

UnitField::UnitField(const QString& unit, QWidget* field, QWidget* parent)
    : UnitField(field, new QLabel(unit), parent) {
  static_cast<QLabel*>(accessory_)->setTextFormat(Qt::PlainText);
  dimmedAccessory_ = true;
  setSecondaryForeground(*accessory_);
}

void UnitField::applyWidths() {
  field_->setFixedWidth(TextScale::scaled(ZeltoLayout::valueFieldWidth));
  accessory_->setMinimumWidth(TextScale::scaled(ZeltoLayout::unitWidth));
}

bool UnitField::event(QEvent* event) {
  if (changesFontsOrScale(*event)) {
    applyWidths();
  }
  if (changesColors(*event) && dimmedAccessory_) {
    setSecondaryForeground(*accessory_);
  }
  return QWidget::event(event);
}

}  // namespace zelto

#include "ZeltoApp/Outlines/SegmentedPicker.hpp"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace zelto {

SegmentedPicker::SegmentedPicker(const QString& accessibleName, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
  setAccessibleName(accessibleName);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addStretch(1);
  group_->setExclusive(true);
  connect(group_, &QButtonGroup::idClicked, this, &SegmentedPicker::picked);
}

QToolButton* SegmentedPicker::addSegment(const QString& text, int value) {
  auto* button = new QToolButton(this);
  button->setText(text);
  button->setCheckable(true);
  button->setAutoRaise(false);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  group_->addButton(button, value);
  auto* row = static_cast<QHBoxLayout*>(layout());
  row->insertWidget(row->count() - 1, button);
  return button;
}

void SegmentedPicker::setValue(int value) {
  if (QAbstractButton* button = group_->button(value)) button->setChecked(true);
}

int SegmentedPicker::value() const { return group_->checkedId(); }

QToolButton* SegmentedPicker::segment(int value) const { return static_cast<QToolButton*>(group_->button(value)); }

std::vector<QToolButton*> SegmentedPicker::segments() const {
  std::vector<QToolButton*> buttons;
  for (QAbstractButton* button : group_->buttons()) buttons.push_back(static_cast<QToolButton*>(button));
  return buttons;
}

}  // namespace zelto

#pragma once

#include <vector>

#include <QString>
#include <QWidget>

class QButtonGroup;
class QToolButton;

namespace zelto {

// A row of exclusive checkable buttons, one per choice, for the outline sheets' pickers. Choices
// are told apart by the integer each was added with.
class SegmentedPicker : public QWidget {
  Q_OBJECT

 public:
  explicit SegmentedPicker(const QString& accessibleName, QWidget* parent = nullptr);

  QToolButton* addSegment(const QString& text, int value);
  // Checks the segment of `value` without signalling.
  void setValue(int value);
  // The checked segment's value; -1 with none.
  int value() const;
  QToolButton* segment(int value) const;
  std::vector<QToolButton*> segments() const;

 signals:
  // The user picked a segment, also the one already checked.
  void picked(int value);

 private:
  QButtonGroup* group_;
};

}  // namespace zelto

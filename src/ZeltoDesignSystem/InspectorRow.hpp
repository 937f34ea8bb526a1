#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;

namespace zelto {

// How an inspector row shares its width between label and content.
struct InspectorRowStyle {
  enum class Column {
    control,      // a control of fixed width (120, scaled) at the trailing edge
    wideControl,  // the label at its ideal width, the control takes the rest
    value,        // a value shown as text, which keeps its width; the label wraps
  };

  Column column;

  static InspectorRowStyle zeltoInspectorControl() { return {Column::control}; }
  static InspectorRowStyle zeltoInspectorWideControl() { return {Column::wideControl}; }
  static InspectorRowStyle zeltoInspectorValue() { return {Column::value}; }

  friend bool operator==(InspectorRowStyle, InspectorRowStyle) = default;
};

// One labelled setting of a panel, so that labels line up on the left and controls or values on
// the right in every panel. At the accessibility text sizes the label sits above the content.
// The label and the content's first line are centred on each other.
class InspectorRow : public QWidget {
  Q_OBJECT

 public:
  // The row takes the content.
  InspectorRow(InspectorRowStyle style, const QString& label, QWidget* content, QWidget* parent = nullptr);
  // A `value` row showing `value` as text.
  InspectorRow(const QString& label, const QString& value, QWidget* parent = nullptr);

  void setLabel(const QString& label);
  // The text of a value row; ignored by the other kinds.
  void setValue(const QString& value);
  QString labelText() const;
  QString valueText() const;
  InspectorRowStyle style() const { return style_; }
  QWidget* content() const { return content_; }
  const QLabel& label() const { return *label_; }

  // Where label and content go in a row of that width, and the row's height.
  struct Arrangement {
    QRect label;
    QRect content;
    int height = 0;
  };
  Arrangement arrangement(int width) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return arrangement(width).height; }

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyValueStyle();
  void relayout();
  int labelIdealWidth() const;
  int contentWidthIn(int frame) const;

  InspectorRowStyle style_;
  QLabel* label_;
  QWidget* content_;
};

// A value field and its unit side by side: the field 72 pixels wide (scaled), then 4 pixels, then
// the unit at least 22 pixels wide (scaled), so that fields and units of consecutive rows line up.
// A longer unit widens only the unit.
class UnitField : public QWidget {
  Q_OBJECT

 public:
  // The unit field takes both widgets.
  UnitField(QWidget* field, QWidget* accessory, QWidget* parent = nullptr);
  // The accessory is the unit's text in the dimmed colour.
  UnitField(const QString& unit, QWidget* field, QWidget* parent = nullptr);

  QWidget* field() const { return field_; }
  QWidget* accessory() const { return accessory_; }

 protected:
  bool event(QEvent* event) override;

 private:
  void applyWidths();

  QWidget* field_;
  QWidget* accessory_;
  bool dimmedAccessory_ = false;
};

}  // namespace zelto

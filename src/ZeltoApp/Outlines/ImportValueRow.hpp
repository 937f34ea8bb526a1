#pragma once

#include <functional>

#include <QLocale>
#include <QString>
#include <QWidget>

#include "ZeltoFoundation/ClosedRange.hpp"

class QLabel;
class QLineEdit;

namespace zelto {

// The numeric entry of the outline sheets: a short right-aligned field holding the bound value
// with 0 to 2 fraction digits in the current locale, then its unit. What the user types is read
// in the locale and clamped into the range; text that is no number puts the bound value back.
// The row's title goes into the form's label column and names the field for screen readers.
class ImportValueRow : public QWidget {
  Q_OBJECT

 public:
  ImportValueRow(const QString& title, std::function<double()> value, std::function<void(double)> setValue,
                 ClosedRange<double> range, const QString& unit, QWidget* parent = nullptr);

  const QString& title() const { return title_; }
  QLineEdit& field() const { return *field_; }
  QString unitText() const;

  // Shows the bound value again, as the model changed it or the locale did.
  void refresh();
  // What typing `text` and leaving the field does.
  void enter(const QString& text);

  // `value` in the current locale with at most two fraction digits.
  static QString valueText(double value, const QLocale& locale = QLocale());

 protected:
  bool event(QEvent* event) override;

 private:
  QString title_;
  std::function<double()> value_;
  std::function<void(double)> setValue_;
  ClosedRange<double> range_;
  QLineEdit* field_;
  QLabel* unit_;
};

}  // namespace zelto

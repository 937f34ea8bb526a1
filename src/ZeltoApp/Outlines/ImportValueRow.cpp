#include "ZeltoApp/Outlines/ImportValueRow.hpp"

#include <cmath>
#include <utility>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"
#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

ImportValueRow::ImportValueRow(const QString& title, std::function<double()> value,
                               std::function<void(double)> setValue, ClosedRange<double> range, const QString& unit,
                               QWidget* parent)
    : QWidget(parent),
      title_(title),
      value_(std::move(value)),
      setValue_(std::move(setValue)),
      range_(range),
      field_(new QLineEdit(this)),
      unit_(new QLabel(unit, this)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(static_cast<int>(ZeltoSpacing::xSmall));
  field_->setMaximumWidth(static_cast<int>(ZeltoLayout::valueFieldWidth));
  field_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  field_->setFont(withMonospacedDigits(field_->font()));
  field_->setAccessibleName(title);
  setSecondaryForeground(*unit_);
  row->addWidget(field_);
  row->addWidget(unit_);
  row->addStretch(1);
  connect(field_, &QLineEdit::editingFinished, this, [this] { enter(field_->text()); });
  refresh();
}

QString ImportValueRow::unitText() const { return unit_->text(); }

void ImportValueRow::refresh() { field_->setText(valueText(value_())); }

void ImportValueRow::enter(const QString& text) {
  bool isNumber = false;
  const double typed = QLocale().toDouble(text.trimmed(), &isNumber);
  if (isNumber && std::isfinite(typed)) {
    double stored = typed;
    if (stored <= range_.lowerBound) stored = range_.lowerBound;
    if (range_.upperBound < stored) stored = range_.upperBound;
    setValue_(stored);
  }
  refresh();
}

QString ImportValueRow::valueText(double value, const QLocale& locale) {
  return QString::fromStdString(localizedDecimalText(value, 2, locale.name().toStdString()));
}

bool ImportValueRow::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) refresh();
  if (event->type() == QEvent::PaletteChange) setSecondaryForeground(*unit_);
  return QWidget::event(event);
}

}  // namespace zelto

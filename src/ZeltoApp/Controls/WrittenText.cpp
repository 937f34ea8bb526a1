#include "ZeltoApp/Controls/WrittenText.hpp"

#include <QLabel>

namespace zelto {

QString entryText(const QString& name) {
  QString text = name;
  return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void showAsWritten(QLabel& label) { label.setTextFormat(Qt::PlainText); }

QMessageBox* makeWrittenAlert(QMessageBox::Icon icon, const QString& title, const QString& text,
                              const QString& informativeText, QMessageBox::StandardButtons buttons, QWidget* parent) {
  auto* alert = new QMessageBox(icon, title, text, buttons, parent);
  alert->setTextFormat(Qt::PlainText);
  alert->setInformativeText(informativeText);
  // The alert's own format reaches only its main text: the informative text has a label of its
  // own, made by the line above (none for an empty text).
  if (auto* informative = alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
    showAsWritten(*informative);
  }
  return alert;
}

}  // namespace zelto

#pragma once

#include <QMessageBox>
#include <QString>

class QLabel;
class QWidget;

namespace zelto {

// Names, titles, file contents and replies come from outside and are shown exactly as they were
// written, where Qt would otherwise read marks in them: "&" as the sign of a shortcut key in menus
// and buttons, tags as markup in labels and alerts.

// The text of a menu entry or a button that shows `name`: each "&" doubled.
QString entryText(const QString& name);

// The label shows its text, now and whenever it changes, as plain text.
void showAsWritten(QLabel& label);

// A warning or information alert whose text and informative text are shown as plain text.
QMessageBox* makeWrittenAlert(QMessageBox::Icon icon, const QString& title, const QString& text,
                              const QString& informativeText, QMessageBox::StandardButtons buttons, QWidget* parent);

}  // namespace zelto

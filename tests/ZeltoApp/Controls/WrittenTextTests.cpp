#include "ZeltoApp/Controls/WrittenText.hpp"

#include <gtest/gtest.h>

#include <memory>

#include <QLabel>
#include <QMenu>
#include <QMessageBox>

#include "ZeltoApp/Support/WrittenNames.hpp"

namespace zelto::writtenTextTests {

// Each name, as an entry of a menu, in an alert's text and informative text, and in a label that
// changes, reads as it was written.
TEST(WrittenTextTests, NamesReadAsWrittenInMenusAlertsAndLabels) {
  QMenu menu;
  for (const QString& name : writtenNames::names()) menu.addAction(entryText(name));
  EXPECT_EQ(writtenNames::entriesRead(menu), writtenNames::names());

  for (const QString& name : writtenNames::names()) {
    SCOPED_TRACE(name.toStdString());
    const std::unique_ptr<QMessageBox> alert(
        makeWrittenAlert(QMessageBox::Warning, name, "« " + name + " »", name + " ?", QMessageBox::Ok, nullptr));
    EXPECT_EQ(alert->windowTitle(), name);
    const QStringList shown = writtenNames::shownTexts(*alert);
    EXPECT_TRUE(shown.contains("« " + name + " »")) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains(name + " ?")) << shown.join(" | ").toStdString();

    QLabel label("un texte à soi");
    showAsWritten(label);
    label.setText(name);
    EXPECT_EQ(writtenNames::shownText(label), name);
  }
}

}  // namespace zelto::writtenTextTests

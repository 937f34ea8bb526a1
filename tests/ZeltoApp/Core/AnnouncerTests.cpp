#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include "ZeltoApp/Core/Announcer.hpp"

namespace zelto::announcerTests {

TEST(AnnouncerTests, TheLiveLabelHoldsTheLastTextAndStaysHidden) {
  QWidget host;
  host.show();
  AccessibleAnnouncer announcer(host);
  const auto* live = host.findChild<QLabel*>("zelto.announcement");
  ASSERT_NE(live, nullptr);
  for (const QString& text : {QString("Voilà."), QString("<b>Erreur</b>")}) {
    announcer.announce(text);
    EXPECT_EQ(announcer.lastText(), text);
    EXPECT_EQ(live->text(), text);
    EXPECT_EQ(live->accessibleName(), text);
  }
  EXPECT_EQ(live->textFormat(), Qt::PlainText);
  EXPECT_FALSE(live->isVisible());
}

}  // namespace zelto::announcerTests

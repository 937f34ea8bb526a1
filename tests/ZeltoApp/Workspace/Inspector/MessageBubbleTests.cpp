#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include "ZeltoApp/Workspace/Inspector/MessageBubble.hpp"
#include "ZeltoDesignSystem/Palette.hpp"

namespace zelto::messageBubbleTests {

using Role = ChatMessage::Role;

TEST(MessageBubbleTests, EachRoleHasItsNameLabelAndEdge) {
  struct Case {
    Role role;
    const char* objectName;
    const char* label;
    bool trailing;
  };
  for (const Case& c : {Case{Role::user, "zelto.message.user", "Vous : Plus haut", true},
                        Case{Role::assistant, "zelto.message.assistant", "Assistant : Plus haut", false},
                        Case{Role::error, "zelto.message.error", "Erreur : Plus haut", false}}) {
    SCOPED_TRACE(c.objectName);
    MessageBubble bubble(ChatMessage::make(c.role, "Plus haut"));
    bubble.resize(300, 60);
    bubble.show();
    EXPECT_EQ(bubble.objectName(), c.objectName);
    EXPECT_EQ(bubble.accessibleName(), c.label);
    EXPECT_EQ(bubble.textLabel().text(), "Plus haut");
    EXPECT_EQ(bubble.textLabel().textFormat(), Qt::PlainText);
    const QRect text = bubble.textLabel().geometry().translated(bubble.textLabel().parentWidget()->pos());
    if (c.trailing) {
      EXPECT_GT(text.left(), 150);
    } else {
      EXPECT_LT(text.left(), 50);
    }
    // The fill is drawn behind the text only: the far side of the row stays clear.
    const QImage shot = bubble.grab().toImage();
    const QPoint clear = c.trailing ? QPoint(4, 30) : QPoint(295, 30);
    const QColor behindText = shot.pixelColor(text.left() - 6, text.center().y());
    if (c.role == Role::user) {
      EXPECT_EQ(behindText.rgb(), SystemColor::accent().rgb());
    }
    EXPECT_NE(behindText.rgb(), shot.pixelColor(clear).rgb());
  }
}

TEST(MessageBubbleTests, OnlyErrorsCarryTheWarningSymbol) {
  EXPECT_EQ(MessageBubble(ChatMessage::make(Role::error, "x")).findChildren<QLabel*>().size(), 2);
  EXPECT_EQ(MessageBubble(ChatMessage::make(Role::assistant, "x")).findChildren<QLabel*>().size(), 1);
}

}  // namespace zelto::messageBubbleTests

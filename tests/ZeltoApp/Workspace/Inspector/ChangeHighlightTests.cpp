#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "ZeltoApp/Workspace/Inspector/ChangeHighlight.hpp"

namespace zelto::changeHighlightTests {

TEST(ChangeHighlightTests, TheTintFadesInAndOutAroundAPaddedControl) {
  auto* field = new QLineEdit;
  ChangeHighlight highlight(field);
  highlight.show();
  highlight.resize(200, highlight.sizeHint().height());
  const QRect padded(2, 2, 196, field->sizeHint().height());
  EXPECT_EQ(highlight.sizeHint().height(), field->sizeHint().height() + 4);
  EXPECT_EQ(field->geometry(), padded);
  EXPECT_EQ(highlight.tintOpacity(), 0);

  highlight.setOn(true);
  EXPECT_EQ(highlight.accessibleDescription(), "Modifié par l’assistant");
  EXPECT_EQ(field->accessibleDescription(), "Modifié par l’assistant");
  EXPECT_TRUE(highlight.toolTip().isEmpty());
  QTest::qWait(100);
  EXPECT_GT(highlight.tintOpacity(), 0);
  EXPECT_LT(highlight.tintOpacity(), ChangeHighlight::onOpacity) << "still fading in";
  EXPECT_TRUE(QTest::qWaitFor([&] { return highlight.tintOpacity() == ChangeHighlight::onOpacity; }, 2000));

  highlight.setOn(false);
  EXPECT_EQ(highlight.accessibleDescription(), "");
  EXPECT_TRUE(QTest::qWaitFor([&] { return highlight.tintOpacity() == 0; }, 2000));
  EXPECT_EQ(field->geometry(), padded) << "the padding stays when off";
}

}  // namespace zelto::changeHighlightTests

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include "ZeltoApp/Controls/RetryButtons.hpp"
#include "ZeltoApp/Core/ConversationViewModel.hpp"

namespace zelto::retryButtonsTests {

TEST(RetryButtonsTests, OneButtonPerOfferedEngineAndTheNoteForRemoteOnes) {
  struct Case {
    std::vector<AssistantEngine> engines;
    QStringList titles;
    bool note;
  };
  const Case cases[] = {
      {{}, {}, false},
      {{AssistantEngine::onDevice}, {"Réessayer sur l’appareil"}, false},
      {{AssistantEngine::privateCloud, AssistantEngine::claude},
       {"Essayer avec " + QString::fromStdString(badge(AssistantEngine::privateCloud)),
        "Essayer avec " + QString::fromStdString(badge(AssistantEngine::claude))},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.titles.join(", ").toStdString());
    ConversationViewModel conversation({}, ConversationState::empty());
    std::vector<AssistantEngine> retried;
    QWidget host;
    auto* buttons = new RetryButtons(
        conversation, [&](AssistantEngine engine) { retried.push_back(engine); }, &host);
    conversation.setRetryEngines(c.engines);
    QStringList titles;
    for (QAbstractButton* button : buttons->buttons()) titles << button->text();
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(buttons->isVisibleTo(&host), !c.engines.empty());
    ASSERT_EQ(buttons->note() != nullptr, c.note);
    if (c.note) {
      EXPECT_EQ(buttons->note()->text(), "La demande et la pièce en cours seront envoyées au moteur choisi.");
    }
    for (QAbstractButton* button : buttons->buttons()) button->click();
    EXPECT_EQ(retried, c.engines);
  }
}

TEST(RetryButtonsTests, ARetryThatClearsTheOfferFromItsOwnClickIsSafe) {
  ConversationViewModel conversation({}, ConversationState::empty());
  conversation.setRetryEngines({AssistantEngine::claude});
  int retries = 0;
  RetryButtons buttons(conversation, [&](AssistantEngine) {
    ++retries;
    conversation.setRetryEngines({});
  });
  buttons.buttons()[0]->click();
  EXPECT_EQ(retries, 1);
  EXPECT_TRUE(buttons.buttons().empty());
  EXPECT_TRUE(buttons.isHidden());
}

}  // namespace zelto::retryButtonsTests

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "ZeltoApp/Controls/RetryButtons.hpp"
#include "ZeltoApp/Core/Announcer.hpp"
#include "ZeltoApp/Core/ConversationViewModel.hpp"
#include "ZeltoApp/Workspace/Inspector/AssistantPanel.hpp"
#include "ZeltoApp/Workspace/Inspector/MessageBubble.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"

namespace zelto::assistantPanelTests {

using Role = ChatMessage::Role;

// Keeps what would be read out.
struct RecordingAnnouncer final : Announcer {
  void announce(const QString& text) override { texts << text; }
  QStringList texts;
};

// A window with the panel and another field, over a conversation; records what is sent.
struct Window {
  ConversationViewModel conversation{{}, ConversationState::empty()};
  RecordingAnnouncer announcer;
  QStringList sent;
  std::vector<AssistantEngine> retried;
  bool focusRequest = false;
  QWidget window;
  QLineEdit* elsewhere;
  AssistantPanel* panel;

  explicit Window(AssistantAvailability availability = AssistantAvailability::available,
                  AssistantEngine engine = AssistantEngine::claude) {
    auto* layout = new QVBoxLayout(&window);
    elsewhere = new QLineEdit(&window);
    layout->addWidget(elsewhere);
    panel = new AssistantPanel(
        conversation, availability, engine,
        AssistantPanel::FocusRequest{[this] { return focusRequest; }, [this](bool value) { focusRequest = value; }},
        [this](const QString& text) { sent << text; }, [this](AssistantEngine engine) { retried.push_back(engine); },
        announcer, &window);
    layout->addWidget(panel);
    window.resize(360, 500);
  }

  void showActive() {
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  void add(Role role, const std::string& text) {
    std::vector<ChatMessage> messages = conversation.messages();
    messages.push_back(ChatMessage::make(role, text));
    conversation.setMessages(std::move(messages));
  }

  void ctrlReturn(QWidget* target) { QTest::keyClick(target, Qt::Key_Return, Qt::ControlModifier); }
};

TEST(AssistantPanelTests, TheHeaderNamesTheEngineInUpperCase) {
  Window window(AssistantAvailability::available, AssistantEngine::onDevice);
  EXPECT_EQ(window.panel->header()->title(), "Assistant · sur l’appareil");
  EXPECT_EQ(window.panel->header()->displayedTitle(), "ASSISTANT · SUR L’APPAREIL");
  EXPECT_EQ(window.panel->availabilityBadge(), nullptr);
  EXPECT_FALSE(window.panel->messageList()->isVisibleTo(window.panel));
  EXPECT_EQ(window.panel->input()->placeholderText(), "Un peu plus épais, et sans étiquette…");
  EXPECT_EQ(window.panel->input()->accessibleName(), "Message à l’assistant");
  EXPECT_EQ(window.panel->sendButton()->accessibleName(), "Envoyer");
}

TEST(AssistantPanelTests, AnUnavailableEngineDisablesTheInputButNotTheRetries) {
  Window window(AssistantAvailability::missingAPIKey);
  window.conversation.setRetryEngines({AssistantEngine::onDevice});
  window.conversation.setDraft("Plus haut");
  window.showActive();
  ASSERT_NE(window.panel->availabilityBadge(), nullptr);
  EXPECT_EQ(window.panel->availabilityBadge()->level(), StatusLevel::info);
  EXPECT_EQ(window.panel->availabilityBadge()->text().toStdString(),
            *explanation(AssistantAvailability::missingAPIKey));
  EXPECT_FALSE(window.panel->inputRow()->isEnabled());
  EXPECT_FALSE(window.panel->sendButton()->isEnabled() && window.panel->inputRow()->isEnabled());
  window.ctrlReturn(window.elsewhere);
  EXPECT_TRUE(window.sent.isEmpty());
  ASSERT_EQ(window.panel->retryButtons()->buttons().size(), 1u);
  EXPECT_TRUE(window.panel->retryButtons()->buttons()[0]->isEnabled());
  window.panel->retryButtons()->buttons()[0]->click();
  EXPECT_EQ(window.retried, std::vector<AssistantEngine>{AssistantEngine::onDevice});
}

TEST(AssistantPanelTests, ControlReturnSendsTheUntrimmedDraftOnceWhenItCanBeSent) {
  struct Case {
    QString draft;
    bool thinking;
    bool sends;
  };
  for (const Case& c :
       {Case{"  \n", false, false}, Case{"Plus épais", true, false}, Case{" Plus épais\n", false, true}}) {
    SCOPED_TRACE(c.draft.toStdString());
    Window window;
    window.showActive();
    window.conversation.setDraft(c.draft);
    window.conversation.setThinking(c.thinking);
    EXPECT_EQ(window.panel->input()->toPlainText(), c.draft);
    EXPECT_EQ(window.panel->sendButton()->isEnabled(), c.sends);
    window.elsewhere->setFocus();
    window.ctrlReturn(window.elsewhere);
    EXPECT_EQ(window.sent, c.sends ? QStringList{c.draft} : QStringList{});
  }
}

TEST(AssistantPanelTests, ControlReturnInTheFieldSendsWithoutANewLine) {
  Window window;
  window.showActive();
  window.panel->input()->setFocus();
  QTest::keyClicks(window.panel->input(), "Plus haut");
  window.ctrlReturn(window.panel->input());
  EXPECT_EQ(window.sent, QStringList{"Plus haut"});
  EXPECT_EQ(window.conversation.draft(), "Plus haut");
}

TEST(AssistantPanelTests, ReturnInTheFieldSendsTheDraft) {
  Window window;
  window.showActive();
  window.panel->input()->setFocus();
  QTest::keyClicks(window.panel->input(), "Plus haut");
  QTest::keyClick(window.panel->input(), Qt::Key_Return);
  EXPECT_EQ(window.sent, QStringList{"Plus haut"});
  EXPECT_EQ(window.conversation.draft(), "Plus haut") << "no line break was added";
  // The keypad's Entrée too; nothing is sent while the draft cannot be.
  QTest::keyClick(window.panel->input(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(window.sent, (QStringList{"Plus haut", "Plus haut"}));
  window.conversation.setThinking(true);
  QTest::keyClick(window.panel->input(), Qt::Key_Return);
  EXPECT_EQ(window.sent.size(), 2);
  EXPECT_EQ(window.conversation.draft(), "Plus haut");
}

TEST(AssistantPanelTests, ShiftReturnStartsANewLineOfTheDraft) {
  Window window;
  window.showActive();
  window.panel->input()->setFocus();
  QTest::keyClicks(window.panel->input(), "Plus");
  QTest::keyClick(window.panel->input(), Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(window.panel->input(), "haut");
  EXPECT_EQ(window.conversation.draft(), "Plus\nhaut");
  EXPECT_TRUE(window.sent.isEmpty());
  const int twoLines = window.panel->input()->height();
  for (const char* line : {"3", "4"}) {
    QTest::keyClick(window.panel->input(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(window.panel->input(), line);
  }
  EXPECT_GT(window.panel->input()->height(), twoLines);
  const int fourLines = window.panel->input()->height();
  for (const char* line : {"5", "6"}) {
    QTest::keyClick(window.panel->input(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(window.panel->input(), line);
  }
  EXPECT_EQ(window.panel->input()->height(), fourLines);
  EXPECT_TRUE(window.sent.isEmpty());
}

TEST(AssistantPanelTests, TheHeaderNoticeAndInputFollowTheEngineSettings) {
  Window window(AssistantAvailability::deviceNotEligible, AssistantEngine::onDevice);
  window.conversation.setDraft("Plus haut");
  window.showActive();
  ASSERT_NE(window.panel->availabilityBadge(), nullptr);
  EXPECT_FALSE(window.panel->inputRow()->isEnabled());

  window.panel->setEngine(AssistantEngine::claude);
  window.panel->setAvailability(AssistantAvailability::missingAPIKey);
  EXPECT_EQ(window.panel->header()->title(), "Assistant · Claude");
  ASSERT_NE(window.panel->availabilityBadge(), nullptr);
  EXPECT_TRUE(window.panel->availabilityBadge()->isVisible());
  EXPECT_EQ(window.panel->availabilityBadge()->text().toStdString(),
            *explanation(AssistantAvailability::missingAPIKey));
  EXPECT_FALSE(window.panel->inputRow()->isEnabled());

  window.panel->setAvailability(AssistantAvailability::available);
  EXPECT_EQ(window.panel->availabilityBadge(), nullptr);
  EXPECT_TRUE(window.panel->inputRow()->isEnabled());
  EXPECT_TRUE(window.panel->sendButton()->isEnabled());
  window.ctrlReturn(window.elsewhere);
  EXPECT_EQ(window.sent, QStringList{"Plus haut"});

  // The notice comes back above the input row.
  window.panel->setAvailability(AssistantAvailability::serviceNotReady);
  ASSERT_NE(window.panel->availabilityBadge(), nullptr);
  QTest::qWait(0);
  EXPECT_TRUE(window.panel->availabilityBadge()->isVisible());
  EXPECT_LT(window.panel->availabilityBadge()->y(), window.panel->inputRow()->y());
  EXPECT_FALSE(window.panel->inputRow()->isEnabled());
}

TEST(AssistantPanelTests, RepliesAndErrorsAreAnnouncedButNotTheUsersOwnMessages) {
  Window window;
  window.showActive();
  window.add(Role::user, "Une boîte");
  window.add(Role::user, "Plus haute");
  EXPECT_TRUE(window.announcer.texts.isEmpty());
  window.add(Role::assistant, "Voilà une boîte de 40 mm.");
  window.add(Role::error, "Le modèle ne répond pas.");
  EXPECT_EQ(window.announcer.texts, (QStringList{"Voilà une boîte de 40 mm.", "Le modèle ne répond pas."}));

  ASSERT_EQ(window.panel->bubbles().size(), 4u);
  const char* names[] = {"zelto.message.user", "zelto.message.user", "zelto.message.assistant", "zelto.message.error"};
  const char* labels[] = {"Vous : Une boîte", "Vous : Plus haute", "Assistant : Voilà une boîte de 40 mm.",
                          "Erreur : Le modèle ne répond pas."};
  for (std::size_t index = 0; index < 4; ++index) {
    EXPECT_EQ(window.panel->bubbles()[index]->objectName(), names[index]);
    EXPECT_EQ(window.panel->bubbles()[index]->accessibleName(), labels[index]);
  }
}

TEST(AssistantPanelTests, NewMessagesScrollIntoViewWithoutAnimationWhenMotionIsReduced) {
  for (const bool reduced : {true, false}) {
    SCOPED_TRACE(reduced);
    Window window;
    window.panel->setReducesMotion(reduced);
    window.showActive();
    for (int index = 0; index < 12; ++index) window.add(Role::user, "Message " + std::to_string(index));
    EXPECT_LE(window.panel->messageList()->height(), AssistantPanel::maximumListHeight);
    QScrollBar& bar = *window.panel->messageList()->verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    EXPECT_EQ(window.panel->isScrollAnimating(), !reduced);
    if (reduced) {
      EXPECT_EQ(bar.value(), bar.maximum());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.panel->isScrollAnimating(); }, 2000));
    EXPECT_EQ(bar.value(), bar.maximum());
  }
}

TEST(AssistantPanelTests, TheThinkingSpinnerShowsWhileTheAssistantWorks) {
  Window window;
  window.add(Role::user, "Une boîte");
  window.conversation.setThinking(true);
  EXPECT_TRUE(window.panel->thinkingIndicator()->isVisibleTo(window.panel));
  EXPECT_EQ(window.panel->thinkingIndicator()->accessibleName(), "L’assistant réfléchit");
  window.conversation.setThinking(false);
  EXPECT_FALSE(window.panel->thinkingIndicator()->isVisibleTo(window.panel));
}

TEST(AssistantPanelTests, AFocusRequestPutsTheCursorInTheFieldAndIsCleared) {
  Window window;
  window.focusRequest = true;  // before the panel is on screen
  window.panel->focusRequestChanged();
  EXPECT_TRUE(window.focusRequest);
  window.showActive();
  EXPECT_FALSE(window.focusRequest);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.panel->input()->hasFocus(); }, 1000));

  window.elsewhere->setFocus();
  window.focusRequest = true;
  window.panel->focusRequestChanged();
  EXPECT_FALSE(window.focusRequest);
  EXPECT_TRUE(window.panel->input()->hasFocus());
}

TEST(AssistantPanelTests, MessagesAreShownAsTypedNeverAsMarkup) {
  Window window;
  window.add(Role::assistant, "<b>x</b>");
  const QLabel& text = window.panel->bubbles()[0]->textLabel();
  EXPECT_EQ(text.text(), "<b>x</b>");
  EXPECT_EQ(text.textFormat(), Qt::PlainText);
  EXPECT_TRUE(text.textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
}

}  // namespace zelto::assistantPanelTests

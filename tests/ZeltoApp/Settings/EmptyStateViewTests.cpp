#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "ZeltoApp/Controls/RetryButtons.hpp"
#include "ZeltoApp/Core/ConversationViewModel.hpp"
#include "ZeltoApp/Settings/EmptyStateView.hpp"
#include "ZeltoDesignSystem/BusyIndicator.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::emptyStateViewTests {

using Role = ChatMessage::Role;

std::vector<Suggestion> someSuggestions(int count) {
  std::vector<Suggestion> suggestions;
  const std::vector<TemplateDescriptor>& templates = TemplateRegistry::all();
  for (int index = 0; index < count; ++index) {
    const TemplateDescriptor& descriptor = templates.at(static_cast<std::size_t>(index) % templates.size());
    suggestions.push_back(Suggestion{
        "suggestion-" + std::to_string(index), LocalizedText("Suggestion " + std::to_string(index)), descriptor, {}});
  }
  return suggestions;
}

// A window holding the start screen and another field, over one conversation.
struct Screen {
  ConversationViewModel conversation{{}, ConversationState::empty()};
  QWidget window;
  QLineEdit* elsewhere;
  EmptyStateView* view;

  explicit Screen(AssistantAvailability availability = AssistantAvailability::available,
                  AssistantEngine engine = AssistantEngine::claude, std::vector<Suggestion> suggestions = {}) {
    auto* layout = new QVBoxLayout(&window);
    elsewhere = new QLineEdit(&window);
    layout->addWidget(elsewhere);
    view = new EmptyStateView(std::move(suggestions), conversation, availability, engine, &window);
    layout->addWidget(view);
    window.resize(900, 800);
  }

  void showActive() {
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  void fail(const std::string& text, std::vector<AssistantEngine> retryEngines) {
    conversation.setMessages({ChatMessage::make(Role::user, "une boîte"), ChatMessage::make(Role::error, text)});
    conversation.setRetryEngines(std::move(retryEngines));
  }
};

TEST(EmptyStateViewTests, ShowsTheInvitationTheFieldAndTheWayToTheCatalogue) {
  Screen screen;
  EmptyStateView& view = *screen.view;
  EXPECT_EQ(view.title().text(), "Décrivez l’objet dont vous avez besoin");
  EXPECT_EQ(view.field().objectName(), "zelto.prompt");
  EXPECT_EQ(view.field().accessibleName(), "Description de l’objet");
  EXPECT_EQ(view.field().placeholderText(), "Une boîte pour 12 cartes SD avec un couvercle coulissant");
  EXPECT_EQ(view.generateButton().objectName(), "zelto.generate");
  EXPECT_EQ(view.generateButton().text(), "Générer");
  EXPECT_EQ(view.generateButton().accessibleName(), "Générer");
  EXPECT_EQ(view.closingLine().text(), "Ou choisissez un gabarit dans le catalogue");
  // Without suggestions the browse chip is still there.
  ASSERT_EQ(view.chips().size(), 1u);
  EXPECT_EQ(static_cast<SuggestionChip*>(view.chips().front())->title(), "Parcourir les gabarits");
}

TEST(EmptyStateViewTests, TheStatusAreaFollowsAvailabilityEngineAndConversation) {
  const QString common =
      "L’assistant choisit le gabarit et règle les dimensions. Vous ajustez ensuite avec les curseurs ou en "
      "continuant la conversation. ";
  struct Row {
    const char* name;
    AssistantAvailability availability;
    AssistantEngine engine;
    std::optional<std::vector<AssistantEngine>> failureRetries;  // none: no failure
    bool rowEnabled;
    std::optional<StatusLevel> badge;
    QString badgeText;
    std::size_t retryButtons;
    QString description;
  };
  const std::vector<Row> table{
      {"device not eligible", AssistantAvailability::deviceNotEligible, AssistantEngine::onDevice, std::nullopt, false,
       StatusLevel::info, QString::fromStdString(*explanation(AssistantAvailability::deviceNotEligible)), 0,
       common + "Tout se passe sur votre ordinateur."},
      {"missing key", AssistantAvailability::missingAPIKey, AssistantEngine::claude, std::nullopt, false,
       StatusLevel::info, "Saisissez votre clé API Claude dans Réglages > Intelligence.", 0,
       common + "Vos descriptions sont traitées par Claude ; les pièces sont calculées sur cet appareil."},
      {"failure with a retry",
       AssistantAvailability::available,
       AssistantEngine::claude,
       std::vector{AssistantEngine::onDevice},
       true,
       StatusLevel::warning,
       "Le service ne répond pas.",
       1,
       {}},
      {"failure without retry",
       AssistantAvailability::available,
       AssistantEngine::claude,
       std::vector<AssistantEngine>{},
       true,
       StatusLevel::warning,
       "Le service ne répond pas.",
       0,
       {}},
      {"unavailable after a failure",
       AssistantAvailability::missingAPIKey,
       AssistantEngine::claude,
       std::vector{AssistantEngine::onDevice},
       false,
       StatusLevel::info,
       "Saisissez votre clé API Claude dans Réglages > Intelligence.",
       0,
       {}},
      {"available, nothing to say",
       AssistantAvailability::available,
       AssistantEngine::privateCloud,
       std::nullopt,
       true,
       std::nullopt,
       {},
       0,
       common + "Vos descriptions sont traitées par " + QString::fromStdString(badge(AssistantEngine::privateCloud)) +
           " ; les pièces sont calculées sur cet appareil."},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.name);
    Screen screen(row.availability, row.engine);
    if (row.failureRetries) screen.fail("Le service ne répond pas.", *row.failureRetries);
    screen.conversation.setDraft("une boîte");
    EmptyStateView& view = *screen.view;
    EXPECT_EQ(view.requestRow().isEnabled(), row.rowEnabled);
    EXPECT_EQ(view.field().isEnabled(), row.rowEnabled);
    EXPECT_EQ(view.statusBadge().isVisibleTo(&view), row.badge.has_value());
    if (row.badge) {
      EXPECT_EQ(view.statusBadge().level(), *row.badge);
      EXPECT_EQ(view.statusBadge().text(), row.badgeText);
    }
    const std::size_t shownButtons = view.retryButtons().isVisibleTo(&view) ? view.retryButtons().buttons().size() : 0;
    EXPECT_EQ(shownButtons, row.retryButtons);
    if (!row.description.isEmpty()) {
      EXPECT_EQ(view.description().text(), row.description);
    }
  }
}

TEST(EmptyStateViewTests, FollowsTheWindowsAvailabilityAndEngine) {
  Screen screen(AssistantAvailability::missingAPIKey, AssistantEngine::claude);
  screen.fail("Le service ne répond pas.", {AssistantEngine::onDevice});
  screen.view->setAvailability(AssistantAvailability::available);
  EXPECT_TRUE(screen.view->requestRow().isEnabled());
  EXPECT_EQ(screen.view->statusBadge().level(), StatusLevel::warning);
  EXPECT_TRUE(screen.view->retryButtons().isVisibleTo(screen.view));
  screen.view->setEngine(AssistantEngine::onDevice);
  EXPECT_TRUE(screen.view->description().text().endsWith("Tout se passe sur votre ordinateur."));
  // A retry removes the error message, which hides the badge.
  screen.conversation.setMessages({ChatMessage::make(Role::user, "une boîte")});
  EXPECT_FALSE(screen.view->statusBadge().isVisibleTo(screen.view));
}

TEST(EmptyStateViewTests, SubmitsOnlyWhatCanBeSentAndSendsItUnchanged) {
  Screen screen;
  screen.showActive();
  EmptyStateView& view = *screen.view;
  QSignalSpy generated(&view, &EmptyStateView::generateRequested);

  QTest::keyClicks(&view.field(), "  ");
  EXPECT_EQ(screen.conversation.draft(), "  ");
  EXPECT_FALSE(view.generateButton().isEnabled());
  QTest::keyClick(&view.field(), Qt::Key_Return);
  EXPECT_EQ(generated.count(), 0);

  view.field().clear();
  QTest::keyClicks(&view.field(), "une boite ");
  EXPECT_TRUE(view.generateButton().isEnabled());
  QTest::keyClick(&view.field(), Qt::Key_Return);
  ASSERT_EQ(generated.count(), 1);
  EXPECT_EQ(generated.at(0).at(0).toString(), "une boite ");
  screen.conversation.setDraft("une boîte ");
  QTest::mouseClick(&view.generateButton(), Qt::LeftButton);
  ASSERT_EQ(generated.count(), 2);
  EXPECT_EQ(generated.at(1).at(0).toString(), "une boîte ");

  // A draft set by the window shows in the field.
  screen.conversation.setDraft("un crochet");
  EXPECT_EQ(view.field().text(), "un crochet");
}

TEST(EmptyStateViewTests, WhileARequestRunsTheButtonWaitsAndTheFieldStaysEditable) {
  Screen screen;
  screen.showActive();
  EmptyStateView& view = *screen.view;
  QSignalSpy generated(&view, &EmptyStateView::generateRequested);
  screen.conversation.setDraft("une boîte");
  GenerateButton& button = view.generateButton();
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->text(QAccessible::Value), "");
  EXPECT_EQ(accessible->text(QAccessible::Name), "Générer");

  screen.conversation.setThinking(true);
  EXPECT_FALSE(button.isEnabled());
  EXPECT_TRUE(button.indicator().isVisible());
  EXPECT_EQ(button.text(), "");
  EXPECT_EQ(accessible->text(QAccessible::Value), "En cours");
  EXPECT_EQ(accessible->text(QAccessible::Name), "Générer");
  EXPECT_TRUE(view.field().isEnabled());
  EXPECT_FALSE(view.field().isReadOnly());
  QTest::keyClicks(&view.field(), " rouge");
  EXPECT_EQ(screen.conversation.draft(), "une boîte rouge");
  QTest::keyClick(&view.field(), Qt::Key_Return);
  EXPECT_EQ(generated.count(), 0);

  screen.conversation.setThinking(false);
  EXPECT_TRUE(button.isEnabled());
  EXPECT_FALSE(button.indicator().isVisible());
  EXPECT_EQ(button.text(), "Générer");
  EXPECT_EQ(accessible->text(QAccessible::Value), "");
}

TEST(EmptyStateViewTests, ChipsAndRetryButtonsReportTheirChoice) {
  Screen screen(AssistantAvailability::available, AssistantEngine::claude, someSuggestions(3));
  EmptyStateView& view = *screen.view;
  std::vector<std::string> chosen;
  int browsed = 0;
  std::vector<AssistantEngine> retried;
  QObject::connect(&view, &EmptyStateView::suggestionChosen,
                   [&](const Suggestion& suggestion) { chosen.push_back(suggestion.id); });
  QObject::connect(&view, &EmptyStateView::browseRequested, [&] { ++browsed; });
  QObject::connect(&view, &EmptyStateView::retryRequested, [&](AssistantEngine engine) { retried.push_back(engine); });

  ASSERT_EQ(view.chips().size(), 4u);
  EXPECT_EQ(static_cast<SuggestionChip*>(view.chips()[1])->title(), "Suggestion 1");
  static_cast<SuggestionChip*>(view.chips()[1])->click();
  static_cast<SuggestionChip*>(view.chips()[3])->click();
  EXPECT_EQ(chosen, std::vector<std::string>{"suggestion-1"});
  EXPECT_EQ(browsed, 1);

  screen.fail("Le service ne répond pas.", {AssistantEngine::onDevice});
  ASSERT_EQ(view.retryButtons().buttons().size(), 1u);
  view.retryButtons().buttons().front()->click();
  EXPECT_EQ(retried, std::vector{AssistantEngine::onDevice});
}

TEST(EmptyStateViewTests, TakesTheFocusWhenShownAndWhenAsked) {
  Screen screen;
  QSignalSpy cleared(screen.view, &EmptyStateView::focusRequestChanged);
  screen.showActive();
  EXPECT_TRUE(screen.view->field().hasFocus());
  ASSERT_GE(cleared.count(), 1);
  EXPECT_FALSE(cleared.last().at(0).toBool());

  screen.elsewhere->setFocus();
  ASSERT_TRUE(screen.elsewhere->hasFocus());
  cleared.clear();
  screen.view->setFocusRequest(false);
  EXPECT_TRUE(screen.elsewhere->hasFocus());
  EXPECT_EQ(cleared.count(), 0);
  screen.view->setFocusRequest(true);
  EXPECT_TRUE(screen.view->field().hasFocus());
  ASSERT_EQ(cleared.count(), 1);
  EXPECT_FALSE(cleared.at(0).at(0).toBool());
}

TEST(EmptyStateViewTests, ScrollsOnlyWhenTheContentDoesNotFit) {
  Screen screen(AssistantAvailability::available, AssistantEngine::claude, someSuggestions(12));
  screen.showActive();
  QScrollBar* bar = screen.view->scrollArea().verticalScrollBar();
  QApplication::processEvents();
  EXPECT_EQ(bar->maximum(), 0);
  // The content sits in the middle: as much room above the illustration as below the closing line.
  auto* illustration = screen.view->findChild<QLabel*>("zelto.illustration");
  ASSERT_NE(illustration, nullptr);
  const int top = illustration->mapTo(screen.view, QPoint(0, 0)).y();
  const int bottom = screen.view->closingLine().mapTo(screen.view, QPoint(0, screen.view->closingLine().height())).y();
  EXPECT_GT(top, 40);
  EXPECT_NEAR(screen.view->height() - bottom, top, 2);

  screen.window.resize(500, 300);
  QApplication::processEvents();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_LE(screen.view->title().width(), 560);
}

TEST(EmptyStateViewTests, TheDescriptionKeepsEveryLineWhenTheEngineChanges) {
  Screen screen(AssistantAvailability::available, AssistantEngine::onDevice);
  screen.window.resize(800, 900);
  screen.showActive();
  QLabel& description = screen.view->description();
  const int before = description.height();
  screen.view->setEngine(AssistantEngine::claude);
  // The longer sentence needs one more line at this width; the layout follows within a few passes.
  EXPECT_TRUE(QTest::qWaitFor([&] { return description.height() == description.heightForWidth(description.width()); }));
  EXPECT_GT(description.height(), before);
}

}  // namespace zelto::emptyStateViewTests

#include <gtest/gtest.h>

#include <atomic>

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTest>

#include "ZeltoApp/Core/Announcer.hpp"
#include "ZeltoApp/Core/ConversationViewModel.hpp"
#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoApp/Core/UndoManager.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Support/ShownParameterPanel.hpp"
#include "ZeltoApp/Workspace/Inspector/AssistantPanel.hpp"
#include "ZeltoApp/Workspace/Inspector/MessageBubble.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterControls.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterPanel.hpp"
#include "ZeltoApp/Workspace/Inspector/RecipePanel.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"

namespace zelto::inspectorDisplayTests {

using namespace std::chrono_literals;

// The application's generator, counting the models asked of it.
struct CountingGenerator final : ModelGenerating {
  QFuture<GeneratedModel> generate(const GenerationRequest& request) const override {
    ++calls;
    return generator.generate(request);
  }
  TemplateModelGenerator generator;
  mutable std::atomic<int> calls = 0;
};

bool waitForModel(const WorkspaceViewModel& workspace) {
  return QTest::qWaitFor([&] { return workspace.model() && !workspace.isGenerating(); }, 120000);
}

// Drags the slider's handle `steps` positions to the right with the mouse.
void drag(QSlider& slider, int steps) {
  const int handle = slider.style()->pixelMetric(QStyle::PM_SliderLength, nullptr, &slider);
  const int travel = slider.width() - handle;
  const auto at = [&](int value) {
    return QPoint(QStyle::sliderPositionFromValue(slider.minimum(), slider.maximum(), value, travel) + handle / 2,
                  slider.height() / 2);
  };
  const int start = slider.value();
  QTest::mousePress(&slider, Qt::LeftButton, {}, at(start));
  for (int step = 1; step <= steps; ++step) {
    QMouseEvent move(QEvent::MouseMove, at(start + step), slider.mapToGlobal(at(start + step)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &move);
  }
  QTest::mouseRelease(&slider, Qt::LeftButton, {}, at(start + steps));
}

TEST(InspectorDisplayTests, EditingAGridfinityBinBuildsOneModelPerCommittedValue) {
  MemoryUserDefaults defaults;
  PrintProfileStore store(defaults);
  auto generator = std::make_shared<CountingGenerator>();
  WorkspaceViewModel workspace(*TemplateRegistry::descriptor(TemplateID("gridfinity.bin")), std::nullopt, store,
                               generator, 80ms);
  UndoManager undoManager;
  workspace.setUndoManager(&undoManager);

  QWidget window;
  QAction* undo = undoManager.createUndoAction(&window);
  ParameterPanel* panel = shownParameterPanel(window, workspace, QSize(320, 1000));
  ASSERT_NE(panel, nullptr);
  auto* scroll = window.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(scroll, nullptr);
  ASSERT_TRUE(waitForModel(workspace));
  ASSERT_EQ(generator->calls, 1);

  // A wall thickness typed, then the tab to the next field.
  auto& wall = dynamic_cast<ParameterControl&>(*panel->control("wallThickness"));
  wall.textField()->setFocus();
  wall.textField()->selectAll();
  QTest::keyClicks(wall.textField(), "1");
  QTest::qWait(200);
  EXPECT_EQ(generator->calls, 1) << "nothing is built before the value is committed";
  QTest::keyClick(wall.textField(), Qt::Key_Tab);
  EXPECT_EQ(workspace.values()["wallThickness"], ParameterValue::length(Millimeters(1)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return generator->calls == 2 && !workspace.isGenerating(); }, 120000));
  EXPECT_EQ(undo->text(), "Annuler Modifier « Épaisseur de paroi »");
  EXPECT_EQ(wall.issues().messages(), QStringList{"Paroi plus fine que trois lignes de buse : fragile."});
  EXPECT_NE(wall.textField()->hasFocus(), true);

  // A drag of the floor's slider over five steps: one model, one undo step.
  auto& floor = dynamic_cast<ParameterControl&>(*panel->control("floorThickness"));
  scroll->ensureWidgetVisible(&floor);
  drag(*floor.slider(), 5);
  EXPECT_NEAR(workspace.values()["floorThickness"]->asLength()->value, 1.7, 1e-9);
  ASSERT_TRUE(QTest::qWaitFor([&] { return generator->calls == 3 && !workspace.isGenerating(); }, 120000));
  QTest::qWait(200);
  EXPECT_EQ(generator->calls, 3);
  EXPECT_EQ(undo->text(), "Annuler Modifier « Épaisseur du fond »");
  EXPECT_EQ(floor.textField()->text(), "1,7");

  scroll->ensureWidgetVisible(&wall);
  QTest::qWait(50);
  window.grab().save("InspectorParameters.png");
  EXPECT_TRUE(panel->sections()[0].sizeLine->isVisible());
  EXPECT_TRUE(panel->sections()[0].sizeLine->text().endsWith(" hors tout"));
}

TEST(InspectorDisplayTests, TheRecipeAndTheChatAsShown) {
  MemoryUserDefaults defaults;
  PrintProfileStore store(defaults);
  auto generator = std::make_shared<CountingGenerator>();
  WorkspaceViewModel workspace(
      Recipe{"Support",
             {RecipeStep{.operation = RecipeOperation::box, .width = 40, .depth = 20, .height = 4},
              RecipeStep{.operation = RecipeOperation::cylinder, .height = 10, .radius = 2.5, .x = 10, .y = 10},
              RecipeStep{.operation = RecipeOperation::union_, .inputs = {0, 1}}}},
      store, generator, 80ms);
  ConversationViewModel conversation({}, ConversationState::empty());
  AccessibleAnnouncer* announcer = nullptr;

  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new RecipePanel(workspace), 1);
  AccessibleAnnouncer shared(window);
  announcer = &shared;
  auto* chat = new AssistantPanel(
      conversation, AssistantAvailability::available, AssistantEngine::claude, {}, [](const QString&) {},
      [](AssistantEngine) {}, *announcer);
  layout->addWidget(chat);
  window.resize(320, 760);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace.isGenerating(); }, 120000));
  EXPECT_TRUE(workspace.model()) << workspace.generationError().value_or("");

  const ChatMessage request = ChatMessage::make(ChatMessage::Role::user, "Un support avec un pion");
  conversation.setMessages({request});
  conversation.setMessages({request,
                            ChatMessage::make(ChatMessage::Role::assistant, "Voici un support de 40 mm avec un pion."),
                            ChatMessage::make(ChatMessage::Role::error, "<b>Le modèle</b> ne répond pas.")});
  conversation.setRetryEngines({AssistantEngine::privateCloud, AssistantEngine::claude});
  conversation.setDraft("Un peu plus haut");
  QTest::qWait(400);
  window.grab().save("InspectorRecipeAndChat.png");

  // The user's bubble sits at the trailing edge, the others at the leading edge.
  const std::vector<MessageBubble*>& bubbles = chat->bubbles();
  ASSERT_EQ(bubbles.size(), 3u);
  const int listRight = chat->messageList()->viewport()->width();
  EXPECT_NEAR(bubbles[0]->geometry().right(), listRight - 1, 2);
  EXPECT_EQ(bubbles[1]->geometry().left(), 0);
  EXPECT_EQ(bubbles[2]->geometry().left(), 0);
  EXPECT_LE(chat->messageList()->height(), AssistantPanel::maximumListHeight);
  EXPECT_EQ(shared.lastText(), "<b>Le modèle</b> ne répond pas.");
}

}  // namespace zelto::inspectorDisplayTests

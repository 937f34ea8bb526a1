// A main window beside the settings window, on a desktop keyring of its own: the start screen and
// the open part's assistant follow the engine chosen in the settings at once, and Entrée sends the
// assistant's message while Maj+Entrée breaks its line.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "ZeltoApp/Core/ConversationViewModel.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Settings/EmptyStateView.hpp"
#include "ZeltoApp/Settings/IntelligenceSettings.hpp"
#include "ZeltoApp/Settings/SettingsView.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/MainWindow.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"
#include "ZeltoApp/Support/StartedMainWindow.hpp"
#include "ZeltoApp/Workspace/Inspector/AssistantPanel.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::assistantEngineDisplayTests {

void click(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center()); }

// A radio button takes clicks on its circle and its title, not on the blank rest of its row.
void choose(QRadioButton& option) {
  QTest::mouseClick(&option, Qt::LeftButton, {}, QPoint(option.iconSize().width() / 2 + 2, option.height() / 2));
}

TEST(AssistantEngineDisplayTests, TheStartScreenAndTheAssistantFollowTheEngineSettings) {
  if (qEnvironmentVariable("ZELTO_SECRET_SERVICE") != "keyring") {
    GTEST_SKIP() << "runs on a keyring of its own (ctest entry AssistantEngineKeyring)";
  }
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ZeltoApp app(folder.filePath("projects.sqlite"));
  // Requests go to a closed port of this machine, never out of it.
  app.defaults().setString(EngineSettings::testEndpointKey, "http://127.0.0.1:9/v1/messages");
  ASSERT_FALSE(app.engines().hasClaudeKey());

  CommandRouter router;
  MainWindow window(app, router, {}, WindowStorage(), std::nullopt, startedMainWindow::stubOptions());
  ASSERT_TRUE(startedMainWindow::showUntilStarted(window));
  EmptyStateView* start = window.mainView()->emptyState();
  ASSERT_NE(start, nullptr);

  SettingsView settings(app.profileStore(), app.engines(), app.desktop());
  settings.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
  QApplication::setActiveWindow(&settings);
  QTabBar& tabs = *settings.tabs().tabBar();
  const int intelligence = settings.tabs().indexOf(&settings.intelligenceTab());
  QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(intelligence).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return settings.intelligenceTab().isVisible(); }, 5000));
  IntelligenceSettings& engines = settings.intelligenceTab();

  // The first run: the engine on this computer, which cannot answer here.
  EXPECT_FALSE(start->requestRow().isEnabled());
  EXPECT_TRUE(start->statusBadge().isVisible());

  // The key typed and stored, then the remote engine chosen.
  const auto chooseRemoteEngine = [&] {
    QApplication::setActiveWindow(&settings);
    click(engines.keyField());
    QTest::keyClicks(&engines.keyField(), "sk-ant-essai");
    click(engines.saveKeyButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.engines().hasClaudeKey(); }, 10000));
    QRadioButton& claude = engines.engineOption(AssistantEngine::claude);
    ASSERT_TRUE(QTest::qWaitFor([&] { return claude.isEnabled(); }, 5000));
    choose(claude);
    ASSERT_EQ(app.engines().preferred(), AssistantEngine::claude);
  };
  chooseRemoteEngine();
  EXPECT_TRUE(start->requestRow().isEnabled());
  EXPECT_FALSE(start->statusBadge().isVisible());
  EXPECT_TRUE(start->description().text().contains("Claude"));
  QApplication::setActiveWindow(&window);
  click(start->field());
  QTest::keyClicks(&start->field(), "Un support mural");
  EXPECT_TRUE(start->generateButton().isEnabled());

  // A part opened: its assistant answers with the remote engine, and goes with the settings.
  window.viewModel()->browseTemplate(*TemplateRegistry::descriptor(TemplateID("shape.box")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.mainView()->workspaceView() != nullptr; }, 5000));
  WorkspaceView& part = *window.mainView()->workspaceView();
  ASSERT_TRUE(QTest::qWaitFor([&] { return part.isVisible(); }, 5000));
  AssistantPanel& assistant = *part.inspector()->assistant();
  EXPECT_EQ(assistant.header()->title(), "Assistant · Claude");
  EXPECT_EQ(assistant.availabilityBadge(), nullptr);
  EXPECT_TRUE(assistant.inputRow()->isEnabled());

  // The key removed: the engine on this computer again, which cannot answer.
  QApplication::setActiveWindow(&settings);
  click(engines.removeKeyButton());
  QMessageBox* confirmation = engines.removalConfirmation();
  ASSERT_NE(confirmation, nullptr);
  QAbstractButton* remove = nullptr;
  for (QAbstractButton* button : confirmation->buttons()) {
    if (button->text() == "Supprimer") remove = button;
  }
  ASSERT_NE(remove, nullptr);
  click(*remove);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !app.engines().hasClaudeKey(); }, 10000));
  EXPECT_EQ(assistant.header()->title(), "Assistant · sur l’appareil");
  ASSERT_NE(assistant.availabilityBadge(), nullptr);
  EXPECT_TRUE(assistant.availabilityBadge()->isVisible());
  EXPECT_FALSE(assistant.inputRow()->isEnabled());

  chooseRemoteEngine();
  EXPECT_EQ(assistant.header()->title(), "Assistant · Claude");
  EXPECT_EQ(assistant.availabilityBadge(), nullptr);
  ASSERT_TRUE(assistant.inputRow()->isEnabled());

  // Maj+Entrée breaks the line, Entrée sends.
  QApplication::setActiveWindow(&window);
  QPlainTextEdit& input = *assistant.input();
  click(input);
  // The start screen's words are still the draft: they are replaced.
  EXPECT_EQ(input.toPlainText(), "Un support mural");
  QTest::keyClick(&input, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(&input, "Un peu plus");
  QTest::keyClick(&input, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(&input, "haut");
  EXPECT_EQ(input.toPlainText(), "Un peu plus\nhaut");
  ConversationViewModel& conversation = *window.viewModel()->conversation();
  EXPECT_TRUE(conversation.messages().empty());
  QTest::keyClick(&input, Qt::Key_Return);
  ASSERT_FALSE(conversation.messages().empty());
  EXPECT_EQ(conversation.messages().front().role, ChatMessage::Role::user);
  EXPECT_EQ(conversation.messages().front().text, "Un peu plus\nhaut");
  EXPECT_EQ(input.toPlainText(), "");
  // The closed port answers with an error; the exchange is over before the window goes.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !conversation.isThinking(); }, 30000));
}

}  // namespace zelto::assistantEngineDisplayTests

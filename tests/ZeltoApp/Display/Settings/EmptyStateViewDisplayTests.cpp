// The start screen and the Intelligence settings side by side over one engine settings object, as a
// user meets them on a fresh installation: storing a key and choosing the remote engine opens the
// start screen's request row.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

#include "ZeltoApp/Core/ConversationViewModel.hpp"
#include "ZeltoApp/Core/SecretStore.hpp"
#include "ZeltoApp/Core/SharedFolderPublishing.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Settings/ClaudeAppSection.hpp"
#include "ZeltoApp/Settings/EmptyStateView.hpp"
#include "ZeltoApp/Settings/EngineSettings.hpp"
#include "ZeltoApp/Settings/IntelligenceSettings.hpp"
#include "ZeltoApp/Settings/ToolServerRegistration.hpp"
#include "ZeltoApp/Support/RecordingDesktopApplications.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::emptyStateViewDisplayTests {

void saveArtefact(const QImage& image, const QString& name) {
  QDir().mkpath(QStringLiteral(ZELTO_ARTIFACTS_FOLDER));
  image.save(QStringLiteral(ZELTO_ARTIFACTS_FOLDER) + "/" + name + ".png");
}

// The mean colour of the button's face, away from its rounded ends.
QColor meanColor(const QImage& image) {
  double red = 0, green = 0, blue = 0;
  int count = 0;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = rgb.height() / 4; y < rgb.height() * 3 / 4; ++y) {
    for (int x = rgb.width() / 4; x < rgb.width() * 3 / 4; ++x) {
      const QColor pixel = rgb.pixelColor(x, y);
      red += pixel.redF();
      green += pixel.greenF();
      blue += pixel.blueF();
      ++count;
    }
  }
  return QColor::fromRgbF(static_cast<float>(red / count), static_cast<float>(green / count),
                          static_cast<float>(blue / count));
}

double distance(const QColor& first, const QColor& second) {
  return std::abs(first.red() - second.red()) + std::abs(first.green() - second.green()) +
         std::abs(first.blue() - second.blue());
}

std::vector<Suggestion> suggestions() {
  std::vector<Suggestion> result;
  const std::vector<TemplateDescriptor>& templates = TemplateRegistry::all();
  const char* titles[] = {"Boîte pour cartes SD", "Bac Gridfinity 2×1", "Crochet mural", "Rondelle M6"};
  for (std::size_t index = 0; index < std::size(titles); ++index) {
    result.push_back(Suggestion{"s-" + std::to_string(index), LocalizedText(titles[index]), templates.at(index), {}});
  }
  return result;
}

TEST(EmptyStateViewDisplayTests, StoringAKeyAndChoosingClaudeOpensTheRequestRow) {
  MemoryUserDefaults defaults;
  InMemorySecretStore secrets;
  testing::RecordingDesktopApplications desktop;
  EngineSettings engines(defaults, secrets, [](const EngineConfiguration&) { return nullptr; });
  ConversationViewModel conversation({}, ConversationState::empty());
  conversation.setDraft("Une boîte pour 12 cartes SD");

  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* start = new EmptyStateView(suggestions(), conversation, engines.availability(engines.preferred()),
                                   engines.preferred(), &window);
  auto* settings = new IntelligenceSettings(engines, desktop, &PrivateCloudStatus::current, &window);
  settings->setFixedWidth(640);
  layout->addWidget(start, 1);
  layout->addWidget(settings);
  // What a main window does with the shared settings.
  const auto follow = [&] {
    start->setAvailability(engines.availability(engines.preferred()));
    start->setEngine(engines.preferred());
  };
  QObject::connect(&engines, &EngineSettings::preferredChanged, start, follow);
  QObject::connect(&engines, &EngineSettings::hasClaudeKeyChanged, start, follow);
  window.resize(1500, 900);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Xvfb runs no window manager: the window is made active by hand.
  QApplication::setActiveWindow(&window);

  EXPECT_FALSE(start->field().isEnabled());
  EXPECT_FALSE(start->generateButton().isEnabled());
  ASSERT_TRUE(start->statusBadge().isVisible());
  EXPECT_EQ(start->statusBadge().level(), StatusLevel::info);
  EXPECT_EQ(start->statusBadge().text(),
            QString::fromStdString(*explanation(AssistantAvailability::deviceNotEligible)));
  const QImage before = start->generateButton().grab().toImage();
  saveArtefact(window.grab().toImage(), "StartScreenBefore");

  QTest::mouseClick(&settings->keyField(), Qt::LeftButton);
  QTest::keyClicks(&settings->keyField(), "sk-ant-essai");
  QTest::mouseClick(&settings->saveKeyButton(), Qt::LeftButton);
  ASSERT_TRUE(engines.hasClaudeKey());
  EXPECT_FALSE(start->field().isEnabled());  // the key alone chooses nothing
  QRadioButton& claude = settings->engineOption(AssistantEngine::claude);
  QTest::mouseClick(&claude, Qt::LeftButton, {}, QPoint(8, claude.height() / 2));
  ASSERT_EQ(engines.preferred(), AssistantEngine::claude);
  QLabel& description = start->description();
  ASSERT_TRUE(QTest::qWaitFor([&] { return description.height() == description.heightForWidth(description.width()); }));

  EXPECT_TRUE(start->field().isEnabled());
  EXPECT_TRUE(start->generateButton().isEnabled());
  EXPECT_FALSE(start->statusBadge().isVisible());
  EXPECT_TRUE(start->description().text().contains("traitées par Claude"));
  QTest::qWait(100);  // the other views' layouts settle too before the screenshots
  const QImage after = start->generateButton().grab().toImage();
  saveArtefact(window.grab().toImage(), "StartScreenAfter");
  saveArtefact(settings->grab().toImage(), "IntelligenceSettings");
  // The button went from the dimmed palette to the accent colour.
  EXPECT_GT(distance(meanColor(before), meanColor(after)), 60);
  EXPECT_LT(distance(meanColor(after), SystemColor::accent()), distance(meanColor(before), SystemColor::accent()));

  QPushButton& copy = settings->claudeAppSection().configurationButton();
  settings->claudeAppSection().configurationButton().setFocus();
  QTest::mouseClick(&copy, Qt::LeftButton);
  const QString expected = QString::fromStdString(toolServerConfiguration(sharedFolderServerExecutablePath()));
  EXPECT_EQ(QApplication::clipboard()->text(QClipboard::Clipboard), expected);
  EXPECT_EQ(expected.count('\n'), 6);
  if (!QStandardPaths::findExecutable("xclip").isEmpty()) {
    QProcess xclip;
    xclip.start("xclip", {"-o", "-selection", "clipboard"});
    // The application owns the selection: it answers the request from its event loop.
    ASSERT_TRUE(xclip.waitForStarted(5000));
    QDeadlineTimer deadline(10000);
    while (xclip.state() != QProcess::NotRunning && !deadline.hasExpired()) {
      QApplication::processEvents();
      xclip.waitForFinished(20);
    }
    ASSERT_EQ(xclip.state(), QProcess::NotRunning);
    EXPECT_EQ(QString::fromUtf8(xclip.readAllStandardOutput()), expected);
  }
}

}  // namespace zelto::emptyStateViewDisplayTests

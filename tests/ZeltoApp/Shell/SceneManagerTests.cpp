#include "ZeltoApp/Shell/SceneManager.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QWidget>

#include "ZeltoApp/Shell/LivretView.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"

namespace zelto::sceneManagerTests {

TEST(SceneManagerTests, SingleWindowsAreMadeOnceWithTheirTitlesAndSizes) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ZeltoApp app(folder.filePath("projects.sqlite"));
  std::optional<QUrl> start;
  SceneManager scenes(
      app, [&] { return start; }, [](const QUrl&) {});

  struct Row {
    const char* scene;
    const char* title;
    QSize size;
  };
  for (const Row& row : std::vector<Row>{{"drawing", "Schéma technique coté", QSize(960, 719)},
                                         {"help", "Aide de Zelto", QSize(820, 760)}}) {
    SCOPED_TRACE(row.scene);
    QWidget* window = scenes.openSingle(row.scene);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(row.title));
    EXPECT_EQ(window->size(), row.size);
    EXPECT_EQ(scenes.openSingle(row.scene), window);
  }
  EXPECT_TRUE(app.hasDrawingBoard());
  // No booklet: the help window is empty.
  EXPECT_EQ(scenes.singleWindow("help")->findChild<LivretView*>(), nullptr);

  QWidget* about = scenes.openSingle("about");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->windowTitle(), QStringLiteral("À propos de Zelto"));
  EXPECT_EQ(about->minimumSize(), about->maximumSize());
  for (int time = 0; time < 3; ++time) EXPECT_EQ(scenes.openSingle("about"), about);
  EXPECT_EQ(scenes.openSingle("nowhere"), nullptr);

  // A closed window is made again the next time.
  about->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(scenes.singleWindow("about"), nullptr);
  EXPECT_NE(scenes.openSingle("about"), nullptr);
}

TEST(SceneManagerTests, HelpHoldsTheBookletWhenThereIsOne) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ZeltoApp app(folder.filePath("projects.sqlite"));
  SceneManager scenes(
      app, [] { return std::optional<QUrl>(QUrl("about:blank")); }, [](const QUrl&) {});
  QWidget* help = scenes.openSingle("help");
  ASSERT_NE(help, nullptr);
  EXPECT_NE(help->findChild<LivretView*>(), nullptr);
}

}  // namespace zelto::sceneManagerTests

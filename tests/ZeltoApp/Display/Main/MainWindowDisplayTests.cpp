// A main window as a user first meets it, with the real catalogue and the application's shared
// objects: the storage family selected in the sidebar, the start screen beside it, export disabled.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "ZeltoApp/Main/CatalogSidebar.hpp"
#include "ZeltoApp/Main/MainToolbar.hpp"
#include "ZeltoApp/Settings/EmptyStateView.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/MainWindow.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"
#include "ZeltoApp/Support/StartedMainWindow.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::mainWindowDisplayTests {

// The share of the row's right part painted in `colour`.
double shareFilledWith(const QImage& image, const QRect& row, const QColor& colour) {
  int matching = 0;
  int sampled = 0;
  for (int x = row.right() - 60; x < row.right() - 20; ++x) {
    const QColor pixel = image.pixelColor(x, row.center().y());
    ++sampled;
    const int distance = std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                         std::abs(pixel.blue() - colour.blue());
    if (distance < 24) ++matching;
  }
  return double(matching) / sampled;
}

TEST(MainWindowDisplayTests, ANewWindowShowsTheStorageFamilyAndTheStartScreen) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ZeltoApp app(folder.filePath("projects.sqlite"));
  CommandRouter router(false);
  MainWindow window(app, router, {}, WindowStorage(), std::nullopt, startedMainWindow::stubOptions());
  ASSERT_TRUE(startedMainWindow::showUntilStarted(window));
  QTest::qWait(50);

  const QImage shot = window.grab().toImage();
  QDir().mkpath(QStringLiteral(ZELTO_ARTIFACTS_FOLDER));
  shot.save(QStringLiteral(ZELTO_ARTIFACTS_FOLDER) + "/MainWindow.png");

  MainView& view = *window.mainView();
  EXPECT_EQ(window.windowTitle(), "Sans titre");
  ASSERT_NE(view.emptyState(), nullptr);
  EXPECT_TRUE(view.emptyState()->isVisible());
  CatalogSidebar& sidebar = view.sidebar();
  EXPECT_EQ(sidebar.selection(), CatalogItem::family(TemplateFamily::storage));

  QTreeView& list = sidebar.list();
  const QModelIndex storage = sidebar.model().indexOf(CatalogItem::family(TemplateFamily::storage));
  const QModelIndex shapes = sidebar.model().indexOf(CatalogItem::family(TemplateFamily::shapes));
  ASSERT_TRUE(storage.isValid() && shapes.isValid());
  EXPECT_EQ(storage.data().toString(), "Rangement");
  const QPoint offset = list.viewport()->mapTo(&window, QPoint(0, 0));
  const QColor highlight = list.palette().color(QPalette::Active, QPalette::Highlight);
  EXPECT_GT(shareFilledWith(shot, list.visualRect(storage).translated(offset), highlight), 0.5);
  EXPECT_LT(shareFilledWith(shot, list.visualRect(shapes).translated(offset), highlight), 0.5);

  MainToolbar& toolbar = view.toolbar();
  EXPECT_TRUE(toolbar.isVisible());
  EXPECT_FALSE(toolbar.action("export").isEnabled());
  QWidget* exportButton = toolbar.widgetForAction(&toolbar.action("export"));
  ASSERT_NE(exportButton, nullptr);
  EXPECT_TRUE(exportButton->isVisible());
  EXPECT_FALSE(exportButton->isEnabled());
  EXPECT_TRUE(toolbar.action("newProject").isEnabled());
  // The toolbar spans the window over the sidebar, and at the window's smallest size every item
  // still shows rather than going into the toolbar's overflow menu.
  EXPECT_LE(toolbar.mapTo(&window, QPoint(0, toolbar.height())).y(), sidebar.mapTo(&window, QPoint(0, 0)).y());
  window.viewModel()->browseTemplate(*TemplateRegistry::descriptor(TemplateID("gridfinity.bin")));
  window.resize(window.minimumSize());
  QTest::qWait(50);
  EXPECT_TRUE(toolbar.action("viewMode").isVisible());
  EXPECT_TRUE(exportButton->isVisible());
  EXPECT_TRUE(toolbar.sliceButton().isVisible());
}

}  // namespace zelto::mainWindowDisplayTests

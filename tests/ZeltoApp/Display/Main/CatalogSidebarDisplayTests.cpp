// The catalogue column as a user first meets it, with the real catalogue and one saved project:
// the storage family selected, its templates listed with their summaries, the project under the list.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "ZeltoApp/Main/CatalogSidebar.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Main/RecentsFooter.hpp"
#include "ZeltoApp/Support/MainWindowFakes.hpp"

namespace zelto::catalogSidebarDisplayTests {

using mainWindowFakes::finished;
using mainWindowFakes::Window;

// Whether most of the row's empty area right of its text is painted in `colour`.
bool rowIsFilledWith(const QImage& image, const QRect& row, const QColor& colour) {
  int matching = 0;
  int sampled = 0;
  for (int x = row.right() - 60; x < row.right() - 40; ++x) {
    const QColor pixel = image.pixelColor(x, row.center().y());
    ++sampled;
    if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
            std::abs(pixel.blue() - colour.blue()) <
        24) {
      ++matching;
    }
  }
  return matching * 2 > sampled;
}

TEST(CatalogSidebarDisplayTests, TheStorageFamilyShowsSelectedOverItsTemplatesAndTheRecentProject) {
  Window window(MainViewModel::catalogue());
  window.model->openTemplate(window.model->families().front().templates.front());
  window.settle();
  ASSERT_TRUE(finished(window.model->save()));
  window.model->newProject();

  CatalogSidebar sidebar(*window.model, [](const WindowRequest&) {});
  sidebar.resize(280, 760);
  sidebar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sidebar));

  const QImage shot = sidebar.grab().toImage();
  QDir().mkpath(QStringLiteral(ZELTO_ARTIFACTS_FOLDER));
  shot.save(QStringLiteral(ZELTO_ARTIFACTS_FOLDER) + "/CatalogSidebar.png");

  QTreeView& list = sidebar.list();
  const QModelIndex storage = sidebar.model().indexOf(CatalogItem::family(TemplateFamily::storage));
  const QModelIndex boxes = sidebar.model().indexOf(CatalogItem::family(TemplateFamily::boxes));
  ASSERT_TRUE(storage.isValid());
  const QPoint offset = list.viewport()->mapTo(&sidebar, QPoint(0, 0));
  const QRect storageRow = list.visualRect(storage).translated(offset);
  const QRect boxesRow = list.visualRect(boxes).translated(offset);
  const QColor highlight = list.palette().color(QPalette::Active, QPalette::Highlight);
  EXPECT_TRUE(rowIsFilledWith(shot, storageRow, highlight));
  EXPECT_FALSE(rowIsFilledWith(shot, boxesRow, highlight));

  ASSERT_EQ(sidebar.recents().links().size(), 1U);
  EXPECT_TRUE(sidebar.recents().links().front()->isVisible());
  EXPECT_GT(sidebar.recents().mapTo(&sidebar, QPoint(0, 0)).y(), list.mapTo(&sidebar, QPoint(0, 0)).y());
}

}  // namespace zelto::catalogSidebarDisplayTests

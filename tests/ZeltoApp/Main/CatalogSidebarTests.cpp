#include "ZeltoApp/Main/CatalogSidebar.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Main/RecentsFooter.hpp"
#include "ZeltoApp/Support/MainWindowFakes.hpp"

namespace zelto::catalogSidebarTests {

using mainWindowFakes::finished;
using mainWindowFakes::Window;

// The real catalogue in a window of fakes, with its sidebar and the windows it asked for.
struct Sidebar {
  explicit Sidebar(bool multipleWindows = true)
      : sidebar(*window.model, multipleWindows ? CatalogSidebar::OpenWindow([this](const WindowRequest& request) {
          requests.push_back(request);
        })
                                               : CatalogSidebar::OpenWindow()) {
    sidebar.resize(300, 700);
    sidebar.show();
  }

  MainViewModel& model() const { return *window.model; }

  const TemplateDescriptor& firstOf(TemplateFamily family) const {
    for (const auto& entry : model().families()) {
      if (entry.family == family) return entry.templates.front();
    }
    throw std::runtime_error("no such family");
  }

  // Clicks the row as a user would and lets the list act on it.
  void click(const CatalogItem& item) {
    const QModelIndex index = sidebar.model().indexOf(item);
    if (!index.isValid()) throw std::runtime_error("the row is not listed");
    sidebar.list().scrollTo(index);
    QTest::mouseClick(sidebar.list().viewport(), Qt::LeftButton, {}, sidebar.list().visualRect(index).center());
    QCoreApplication::processEvents();
  }

  std::optional<CatalogItem> shownSelection() const {
    const QModelIndexList selected = sidebar.list().selectionModel()->selectedIndexes();
    if (selected.size() != 1) return std::nullopt;
    return CatalogModel::itemAt(selected.front());
  }

  std::optional<std::string> openTemplate() const {
    if (!model().workspace() || !model().workspace()->templateDescriptor()) return std::nullopt;
    return model().workspace()->templateDescriptor()->id().rawValue;
  }

  Window window{MainViewModel::catalogue()};
  std::vector<WindowRequest> requests;
  CatalogSidebar sidebar;
};

std::vector<QString> actionTexts(const QMenu& menu) {
  std::vector<QString> texts;
  for (const QAction* action : menu.actions()) texts.push_back(action->text());
  return texts;
}

// A family's disclaimer is a caption right under its last template: a screen reader reads it as
// text, and finds no list item by its words.
TEST(CatalogSidebarTests, TheDisclaimerIsACaptionUnderTheTemplatesAndNoListItem) {
  Sidebar fixture;
  const QString note = QString::fromUtf8("Briques à emboîter, de ×1 à ×10");
  // Every name and role a screen reader finds under the sidebar.
  const auto found = [&] {
    std::vector<std::pair<QAccessible::Role, QString>> nodes;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
      if (!node) return;
      nodes.emplace_back(node->role(), node->text(QAccessible::Name));
      for (int index = 0; index < node->childCount(); ++index) walk(node->child(index));
    };
    walk(QAccessible::queryAccessibleInterface(&fixture.sidebar));
    return nodes;
  };
  for (TemplateFamily family : {TemplateFamily::bricks, TemplateFamily::storage, TemplateFamily::bricks}) {
    SCOPED_TRACE(std::string(rawValue(family)));
    fixture.model().setActiveFamily(family);
    QCoreApplication::processEvents();
    const bool noted = family == TemplateFamily::bricks;
    QLabel& disclaimer = fixture.sidebar.disclaimer();
    EXPECT_EQ(disclaimer.isVisible(), noted);
    int asText = 0;
    for (const auto& [role, name] : found()) {
      if (name != note) continue;
      EXPECT_EQ(role, QAccessible::StaticText);
      ++asText;
    }
    EXPECT_EQ(asText, noted ? 1 : 0);
    if (!noted) continue;
    EXPECT_EQ(disclaimer.text(), note);
    // Right under the last template's row.
    const QModelIndex results = fixture.sidebar.model().resultsSection();
    const QModelIndex lastTemplate =
        fixture.sidebar.model().index(fixture.sidebar.model().rowCount(results) - 2, 0, results);
    const QRect row = fixture.sidebar.list().visualRect(lastTemplate);
    const QPoint below = fixture.sidebar.list().viewport()->mapTo(&fixture.sidebar, row.bottomLeft());
    const int gap = disclaimer.mapTo(&fixture.sidebar, QPoint(0, 0)).y() - below.y();
    EXPECT_GE(gap, 0);
    EXPECT_LT(gap, 12);
  }
}

TEST(CatalogSidebarTests, SearchFieldAndViewModelFollowEachOther) {
  Sidebar fixture;
  QLineEdit& field = fixture.sidebar.searchField();
  EXPECT_EQ(field.placeholderText(), "Rechercher un gabarit");
  EXPECT_TRUE(fixture.sidebar.model().familiesSection().isValid());

  QTest::keyClicks(&field, "gridfinity");
  EXPECT_EQ(fixture.model().searchText(), "gridfinity");
  EXPECT_FALSE(fixture.sidebar.model().familiesSection().isValid());
  EXPECT_EQ(fixture.sidebar.model().resultsSection().data().toString(), QString::fromUtf8("Résultats"));
  EXPECT_EQ(fixture.sidebar.model().rowCount(fixture.sidebar.model().resultsSection()),
            static_cast<int>(fixture.model().visibleTemplates().size()));

  fixture.model().setSearchText("  ");
  EXPECT_EQ(field.text(), "  ");
  EXPECT_TRUE(fixture.sidebar.model().familiesSection().isValid());
  EXPECT_EQ(fixture.sidebar.model().resultsSection().data().toString(), "Rangement");
}

TEST(CatalogSidebarTests, SelectionShowsTheOpenTemplateElseTheActiveFamily) {
  Sidebar fixture;
  EXPECT_EQ(fixture.shownSelection(), CatalogItem::family(TemplateFamily::storage));

  const TemplateDescriptor& tray = fixture.firstOf(TemplateFamily::storage);
  fixture.click(CatalogItem::forTemplate(tray.id()));
  EXPECT_EQ(fixture.openTemplate(), tray.id().rawValue);
  EXPECT_EQ(fixture.shownSelection(), CatalogItem::forTemplate(tray.id()));

  // A family click changes the list but keeps the open part and its selection.
  const auto workspace = fixture.model().workspace();
  fixture.click(CatalogItem::family(TemplateFamily::boxes));
  EXPECT_EQ(fixture.model().activeFamily(), TemplateFamily::boxes);
  EXPECT_EQ(fixture.model().workspace(), workspace);
  EXPECT_EQ(fixture.sidebar.selection(), CatalogItem::forTemplate(tray.id()));
  EXPECT_EQ(fixture.shownSelection(), std::nullopt);

  fixture.click(CatalogItem::family(TemplateFamily::storage));
  EXPECT_EQ(fixture.shownSelection(), CatalogItem::forTemplate(tray.id()));
}

TEST(CatalogSidebarTests, ChoosingTheOpenTemplateAgainDoesNothing) {
  Sidebar fixture;
  const TemplateDescriptor& tray = fixture.firstOf(TemplateFamily::storage);
  fixture.sidebar.select(CatalogItem::forTemplate(tray.id()));
  const auto workspace = fixture.model().workspace();
  ASSERT_NE(workspace, nullptr);
  QSignalSpy workspaceChanges(&fixture.model(), &MainViewModel::workspaceChanged);

  fixture.sidebar.select(CatalogItem::forTemplate(tray.id()));
  fixture.sidebar.select(CatalogItem::forTemplate(TemplateID("nowhere")));
  fixture.sidebar.select(std::nullopt);
  EXPECT_EQ(workspaceChanges.count(), 0);
  EXPECT_EQ(fixture.model().workspace(), workspace);
}

TEST(CatalogSidebarTests, ChoosingASearchResultOpensItAndSelectsItsFamily) {
  Sidebar fixture;
  fixture.model().setSearchText(QString::fromUtf8("boite a CHARNIERE"));
  const std::vector<TemplateDescriptor> results = fixture.model().visibleTemplates();
  ASSERT_EQ(results.size(), 1U);
  const TemplateDescriptor hinged = results.front();
  ASSERT_NE(hinged.family(), TemplateFamily::storage);

  fixture.click(CatalogItem::forTemplate(hinged.id()));
  EXPECT_EQ(fixture.openTemplate(), hinged.id().rawValue);
  EXPECT_EQ(fixture.model().activeFamily(), hinged.family());

  fixture.sidebar.searchField().clear();
  QTest::keyClick(&fixture.sidebar.searchField(), Qt::Key_Space);
  QTest::keyClick(&fixture.sidebar.searchField(), Qt::Key_Backspace);
  EXPECT_FALSE(fixture.model().isSearching());
  EXPECT_EQ(fixture.sidebar.model().resultsSection().data().toString().toStdString(),
            localizedName(hinged.family()).string());
  EXPECT_EQ(fixture.shownSelection(), CatalogItem::forTemplate(hinged.id()));
}

TEST(CatalogSidebarTests, ChoosingATemplateDetachesTheStoredProject) {
  Sidebar fixture;
  const TemplateDescriptor& tray = fixture.firstOf(TemplateFamily::storage);
  fixture.model().openTemplate(tray);
  fixture.window.settle();
  ASSERT_TRUE(finished(fixture.model().save()));
  ASSERT_NE(fixture.model().project(), nullptr);

  fixture.click(CatalogItem::forTemplate(fixture.model().families().front().templates.at(1).id()));
  EXPECT_EQ(fixture.model().project(), nullptr);
}

TEST(CatalogSidebarTests, ContextMenuReopensWithDefaultsOrAsksForANewWindow) {
  Sidebar fixture;
  const TemplateDescriptor& tray = fixture.firstOf(TemplateFamily::storage);
  const QModelIndex row = fixture.sidebar.model().indexOf(CatalogItem::forTemplate(tray.id()));
  EXPECT_EQ(
      fixture.sidebar.contextMenuFor(fixture.sidebar.model().indexOf(CatalogItem::family(TemplateFamily::storage))),
      nullptr);

  std::unique_ptr<QMenu> menu(fixture.sidebar.contextMenuFor(row));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(actionTexts(*menu),
            (std::vector<QString>{"Ouvrir", QString::fromUtf8("Ouvrir dans une nouvelle fenêtre")}));

  menu->actions()[0]->trigger();
  const auto first = fixture.model().workspace();
  ASSERT_NE(first, nullptr);
  menu->actions()[0]->trigger();
  EXPECT_NE(fixture.model().workspace(), first);
  EXPECT_EQ(fixture.model().workspace()->values(), tray.schema().defaults());

  menu->actions()[1]->trigger();
  ASSERT_EQ(fixture.requests.size(), 1U);
  EXPECT_EQ(fixture.requests.front(), WindowRequest::forTemplate(tray.id().rawValue));
}

TEST(CatalogSidebarTests, ASingleWindowPlatformOffersNoNewWindow) {
  Sidebar fixture(false);
  const TemplateDescriptor& tray = fixture.firstOf(TemplateFamily::storage);
  std::unique_ptr<QMenu> menu(
      fixture.sidebar.contextMenuFor(fixture.sidebar.model().indexOf(CatalogItem::forTemplate(tray.id()))));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(actionTexts(*menu), std::vector<QString>{"Ouvrir"});
}

TEST(CatalogSidebarTests, RecentProjectsOpenHereOrInANewWindow) {
  Sidebar fixture;
  EXPECT_TRUE(fixture.sidebar.recents().links().empty());
  const TemplateDescriptor& tray = fixture.firstOf(TemplateFamily::storage);
  fixture.model().openTemplate(tray);
  fixture.window.settle();
  ASSERT_TRUE(finished(fixture.model().save()));
  const auto saved = fixture.model().project();
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(fixture.sidebar.recents().links().size(), 1U);

  fixture.model().newProject();
  fixture.sidebar.recents().links().front()->click();
  EXPECT_EQ(fixture.model().project(), saved);

  std::unique_ptr<QMenu> menu(fixture.sidebar.recents().contextMenuFor(0));
  ASSERT_NE(menu, nullptr);
  menu->actions().back()->trigger();
  ASSERT_EQ(fixture.requests.size(), 1U);
  EXPECT_EQ(fixture.requests.front(), WindowRequest::forProject(saved->id()));
}

}  // namespace zelto::catalogSidebarTests

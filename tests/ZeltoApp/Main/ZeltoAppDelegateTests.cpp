#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QWidget>

#include "ZeltoApp/Main/ZeltoAppDelegate.hpp"
#include "ZeltoApp/Support/WrittenNames.hpp"

namespace zelto::zeltoAppDelegateTests {

std::vector<ZeltoAppDelegate::Recent> recents(int count) {
  std::vector<ZeltoAppDelegate::Recent> list;
  for (int i = 0; i < count; ++i) list.push_back({QString("Projet « %1 » & co").arg(i), QUuid::createUuid()});
  return list;
}

// Every window opened through the delegate, in order.
struct OpenedWindows {
  std::vector<std::optional<WindowRequest>> requests;
  ZeltoAppDelegate::OpenWindow action() {
    return [this](const std::optional<WindowRequest>& request) { requests.push_back(request); };
  }
};

TEST(ZeltoAppDelegateTests, WithoutRecentsTheMenuOffersOnlyANewWindow) {
  ZeltoAppDelegate delegate;
  QWidget parent;
  QMenu* menu = delegate.buildDockMenu(&parent);
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->text(), "Nouvelle fenêtre");
  EXPECT_EQ(menu->parent(), &parent);

  // No window has given its action yet: nothing happens.
  menu->actions()[0]->trigger();
  OpenedWindows opened;
  delegate.setOpenWindow(opened.action());
  menu->actions()[0]->trigger();
  ASSERT_EQ(opened.requests.size(), 1u);
  EXPECT_FALSE(opened.requests[0].has_value());
}

TEST(ZeltoAppDelegateTests, TheMenuListsTheFiveNewestProjectsByName) {
  ZeltoAppDelegate delegate;
  const auto list = recents(8);
  delegate.setRecents(list);
  QWidget parent;
  QMenu* menu = delegate.buildDockMenu(&parent);
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 7);
  EXPECT_EQ(actions[0]->text(), "Nouvelle fenêtre");
  EXPECT_TRUE(actions[1]->isSeparator());
  // Each entry reads as its project's name, "&" included.
  const QStringList read = writtenNames::entriesRead(*menu);
  ASSERT_EQ(read.size(), 6);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(read[1 + i], list[static_cast<std::size_t>(i)].name);
    EXPECT_EQ(actions[2 + i]->property("tag").toInt(), i);
    EXPECT_EQ(actions[2 + i]->data().toUuid(), list[static_cast<std::size_t>(i)].id);
  }
}

TEST(ZeltoAppDelegateTests, OpeningARecentProjectNeedsATagInTheListAndAnAction) {
  ZeltoAppDelegate delegate;
  const auto list = recents(5);
  delegate.setRecents(list);
  OpenedWindows opened;
  delegate.openRecent(1);  // no action yet
  delegate.setOpenWindow(opened.action());
  for (const int tag : {7, -1, 5, 4, 0}) delegate.openRecent(tag);
  ASSERT_EQ(opened.requests.size(), 2u);
  EXPECT_EQ(opened.requests[0], WindowRequest::forProject(list[4].id));
  EXPECT_EQ(opened.requests[1], WindowRequest::forProject(list[0].id));
}

TEST(ZeltoAppDelegateTests, AnItemOfAnOlderMenuOpensTheProjectItNames) {
  ZeltoAppDelegate delegate;
  OpenedWindows opened;
  delegate.setOpenWindow(opened.action());
  const auto before = recents(3);
  delegate.setRecents(before);
  QWidget parent;
  const QList<QAction*> actions = delegate.buildDockMenu(&parent)->actions();

  delegate.setRecents(recents(3));  // another window saved other projects
  actions[2]->trigger();
  delegate.setRecents({});  // the list became shorter
  actions[4]->trigger();
  ASSERT_EQ(opened.requests.size(), 2u);
  EXPECT_EQ(opened.requests[0], WindowRequest::forProject(before[0].id));
  EXPECT_EQ(opened.requests[1], WindowRequest::forProject(before[2].id));
}

TEST(ZeltoAppDelegateTests, ChangesAreSignalled) {
  ZeltoAppDelegate delegate;
  int recentsChanges = 0;
  int actionChanges = 0;
  QObject::connect(&delegate, &ZeltoAppDelegate::recentsChanged, [&] { ++recentsChanges; });
  QObject::connect(&delegate, &ZeltoAppDelegate::openWindowChanged, [&] { ++actionChanges; });
  const auto list = recents(2);
  delegate.setRecents(list);
  delegate.setRecents(list);
  delegate.setOpenWindow([](const std::optional<WindowRequest>&) {});
  EXPECT_EQ(recentsChanges, 1);
  EXPECT_EQ(actionChanges, 1);

  // A menu that outlives its delegate does nothing.
  QWidget parent;
  QMenu* menu = nullptr;
  OpenedWindows opened;
  {
    ZeltoAppDelegate shortLived;
    shortLived.setRecents(list);
    shortLived.setOpenWindow(opened.action());
    menu = shortLived.buildDockMenu(&parent);
  }
  for (QAction* action : menu->actions()) action->trigger();
  EXPECT_TRUE(opened.requests.empty());
}

}  // namespace zelto::zeltoAppDelegateTests

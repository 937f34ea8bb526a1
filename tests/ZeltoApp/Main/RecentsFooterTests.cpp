#include "ZeltoApp/Main/RecentsFooter.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "ZeltoApp/Core/ZeltoProject.hpp"

namespace zelto::recentsFooterTests {

const QDateTime now(QDate(2026, 3, 18), QTime(15, 30));

std::shared_ptr<ZeltoProject> project(const QString& name, const QDateTime& modifiedAt) {
  return std::make_shared<ZeltoProject>(QUuid::createUuid(), name, modifiedAt, modifiedAt);
}

std::vector<QString> actionTexts(const QMenu& menu) {
  std::vector<QString> texts;
  for (const QAction* action : menu.actions()) texts.push_back(action->text());
  return texts;
}

struct Recorder {
  std::vector<QString> opened;
  std::vector<QString> openedInNewWindow;

  RecentsFooter footer(bool multipleWindows) {
    return RecentsFooter([this](const auto& project) { opened.push_back(project->name()); },
                         [this](const auto& project) { openedInNewWindow.push_back(project->name()); }, multipleWindows,
                         [] { return now; });
  }
};

TEST(RecentsFooterTests, RelativeDatesUseTheLanguagesOwnWords) {
  struct Row {
    QDateTime date;
    const char* expected;
  };
  const std::vector<Row> rows = {
      {now.addSecs(-3), "il y a 3 secondes"},      {now.addSecs(-5 * 60 - 20), "il y a 5 minutes"},
      {now.addSecs(-2 * 3600), "il y a 2 heures"}, {now.addDays(-1), "hier"},
      {now.addDays(-3), "il y a 3 jours"},         {now.addDays(-15), "il y a 2 semaines"},
      {now.addMonths(-4), "il y a 4 mois"},        {now.addYears(-1), "l’année dernière"},
      {now.addYears(-3), "il y a 3 ans"},          {now.addDays(1), "demain"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(relativeDateText(row.date, now, QLocale(QLocale::French, QLocale::France)),
              QString::fromUtf8(row.expected));
  }
  EXPECT_EQ(relativeDateText(now.addDays(-1), now, QLocale(QLocale::English, QLocale::UnitedStates)), "yesterday");
}

TEST(RecentsFooterTests, WithoutProjectsSaysSo) {
  Recorder recorder;
  RecentsFooter footer = recorder.footer(true);
  EXPECT_EQ(footer.title().text(), QString::fromUtf8("Récents"));
  EXPECT_FALSE(footer.emptyLabel().isHidden());
  EXPECT_EQ(footer.emptyLabel().text(), "Aucun projet récent");
  EXPECT_TRUE(footer.links().empty());
  EXPECT_EQ(footer.contextMenuFor(0), nullptr);
}

TEST(RecentsFooterTests, ShowsTheFourNewestWithTheirDatesAndOpensThem) {
  Recorder recorder;
  RecentsFooter footer = recorder.footer(true);
  std::vector<std::shared_ptr<ZeltoProject>> projects;
  for (int day = 1; day <= 6; ++day) projects.push_back(project(QString("Projet %1").arg(day), now.addDays(-day)));
  footer.setProjects(projects);

  EXPECT_TRUE(footer.emptyLabel().isHidden());
  ASSERT_EQ(footer.links().size(), 4U);
  const auto* first = footer.links().front()->findChild<RecentRow*>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->nameLabel().text(), "Projet 1");
  EXPECT_EQ(first->dateLabel().text(), "hier");
  EXPECT_EQ(footer.links()[2]->findChild<RecentRow*>()->dateLabel().text(), "il y a 3 jours");

  footer.links()[3]->click();
  EXPECT_EQ(recorder.opened, std::vector<QString>{"Projet 4"});

  std::unique_ptr<QMenu> menu(footer.contextMenuFor(1));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(actionTexts(*menu),
            (std::vector<QString>{"Ouvrir", QString::fromUtf8("Ouvrir dans une nouvelle fenêtre")}));
  menu->actions()[0]->trigger();
  menu->actions()[1]->trigger();
  EXPECT_EQ(recorder.opened, (std::vector<QString>{"Projet 4", "Projet 2"}));
  EXPECT_EQ(recorder.openedInNewWindow, std::vector<QString>{"Projet 2"});

  footer.setProjects({});
  EXPECT_TRUE(footer.links().empty());
  EXPECT_FALSE(footer.emptyLabel().isHidden());
}

TEST(RecentsFooterTests, ASingleWindowPlatformOffersNoNewWindow) {
  Recorder recorder;
  RecentsFooter footer = recorder.footer(false);
  footer.setProjects({project("Seul", now.addDays(-1))});
  std::unique_ptr<QMenu> menu(footer.contextMenuFor(0));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(actionTexts(*menu), std::vector<QString>{"Ouvrir"});
}

}  // namespace zelto::recentsFooterTests

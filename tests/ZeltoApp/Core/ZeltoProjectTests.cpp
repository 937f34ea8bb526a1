#include <gtest/gtest.h>

#include "ZeltoApp/Core/ZeltoProject.hpp"

namespace zelto::zeltoProjectTests {

TEST(ZeltoProjectTests, ANewProjectHasAFreshIdAndOneInstant) {
  const ZeltoProject first("Bac");
  const ZeltoProject second("Bac");
  EXPECT_FALSE(first.id().isNull());
  EXPECT_NE(first.id(), second.id());
  EXPECT_EQ(first.name(), "Bac");
  EXPECT_EQ(first.createdAt(), first.modifiedAt());
  EXPECT_EQ(first.createdAt().timeSpec(), Qt::UTC);
  EXPECT_FALSE(first.templateID().has_value());
  EXPECT_FALSE(first.parametersData().has_value());
  EXPECT_FALSE(first.messagesData().has_value());
  EXPECT_FALSE(first.conversationData().has_value());
}

TEST(ZeltoProjectTests, OnlyRealChangesAreSignalled) {
  ZeltoProject project("Bac");
  int names = 0;
  int dates = 0;
  QObject::connect(&project, &ZeltoProject::nameChanged, [&] { ++names; });
  QObject::connect(&project, &ZeltoProject::modifiedAtChanged, [&] { ++dates; });
  project.setName("Bac");
  project.setName("Bac à vis");
  project.setModifiedAt(project.modifiedAt());
  project.setModifiedAt(project.modifiedAt().addSecs(60));
  EXPECT_EQ(names, 1);
  EXPECT_EQ(dates, 1);
  EXPECT_EQ(project.name(), "Bac à vis");
}

}  // namespace zelto::zeltoProjectTests

#include "ZeltoDesignSystem/Accessibility.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QLineEdit>

#include "ZeltoDesignSystem/AccessibleContainer.hpp"
#include "ZeltoDesignSystem/FloatingToolbar.hpp"
#include "ZeltoDesignSystem/InspectorRow.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"

namespace zelto::accessibilityTests {

QAccessibleInterface& accessible(QWidget& widget) {
  QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(&widget);
  EXPECT_NE(interface, nullptr);
  return *interface;
}

TEST(AccessibilityTests, ABadgeIsReadAsItsTextThenItsLevelWithoutItsSymbol) {
  const std::array<std::pair<StatusLevel, const char*>, 4> levels{{{StatusLevel::ok, "Correct"},
                                                                   {StatusLevel::info, "Information"},
                                                                   {StatusLevel::warning, "Attention"},
                                                                   {StatusLevel::blocking, "Bloquant"}}};
  for (const auto& [level, name] : levels) {
    StatusBadge badge(level, QStringLiteral("La pièce dépasse du plateau"));
    QAccessibleInterface& interface = accessible(badge);
    EXPECT_EQ(interface.text(QAccessible::Name), QStringLiteral("La pièce dépasse du plateau"));
    EXPECT_EQ(interface.text(QAccessible::Value), QString::fromLatin1(name));
    EXPECT_EQ(interface.childCount(), 0);
    EXPECT_FALSE(interface.text(QAccessible::Name).contains(QStringLiteral("octagon")));
  }
}

TEST(AccessibilityTests, AStatusItemAndAValueRowAreOneElement) {
  StatusBarItem item(QStringLiteral("Volume"), QStringLiteral("12,4 cm³"));
  EXPECT_EQ(accessible(item).text(QAccessible::Name), QStringLiteral("Volume 12,4 cm³"));
  EXPECT_EQ(accessible(item).childCount(), 0);

  InspectorRow value(QStringLiteral("Masse"), QStringLiteral("31 g"));
  EXPECT_EQ(accessible(value).text(QAccessible::Name), QStringLiteral("Masse 31 g"));
  EXPECT_EQ(accessible(value).childCount(), 0);
}

TEST(AccessibilityTests, AControlRowShowsOnlyItsControl) {
  auto* field = new QLineEdit;
  InspectorRow row(InspectorRowStyle::zeltoInspectorControl(), QStringLiteral("Hauteur"), field);
  QAccessibleInterface& interface = accessible(row);
  ASSERT_EQ(interface.childCount(), 1);
  EXPECT_EQ(interface.child(0)->object(), field);
  EXPECT_EQ(interface.indexOfChild(interface.child(0)), 0);
}

TEST(AccessibilityTests, AContainerLeavesOutTheChildrenHiddenFromScreenReaders) {
  AccessibleContainer container;
  auto* picture = new QLabel(QStringLiteral("▣"), &container);
  auto* title = new QLabel(QStringLiteral("Calibrer"), &container);
  auto* repeated = new QLabel(QStringLiteral("Étape 1 sur 5"), &container);
  picture->setGeometry(0, 0, 100, 40);
  title->setGeometry(100, 0, 100, 40);
  repeated->setGeometry(200, 0, 100, 40);
  hideFromAccessibility(*picture);
  hideFromAccessibility(*repeated);
  container.resize(300, 40);
  container.show();

  QAccessibleInterface& interface = accessible(container);
  ASSERT_EQ(interface.childCount(), 1);
  EXPECT_EQ(interface.child(0)->object(), title);
  EXPECT_EQ(interface.child(1), nullptr);
  EXPECT_EQ(interface.indexOfChild(interface.child(0)), 0);
  EXPECT_EQ(interface.indexOfChild(QAccessible::queryAccessibleInterface(repeated)), -1);
  const QPoint origin = container.mapToGlobal(QPoint(0, 0));
  ASSERT_NE(interface.childAt(origin.x() + 150, origin.y() + 20), nullptr);
  EXPECT_EQ(interface.childAt(origin.x() + 150, origin.y() + 20)->object(), title);
  EXPECT_EQ(interface.childAt(origin.x() + 250, origin.y() + 20), nullptr);
  EXPECT_TRUE(isHiddenFromAccessibility(repeated));
  EXPECT_FALSE(isHiddenFromAccessibility(title));
}

TEST(AccessibilityTests, AHeaderIsAHeadingNamedByItsUnchangedTitle) {
  PanelSectionHeader header(QStringLiteral("Impression"));
  EXPECT_EQ(accessible(header).role(), QAccessible::Heading);
  EXPECT_EQ(accessible(header).text(QAccessible::Name), QStringLiteral("Impression"));
  EXPECT_EQ(header.displayedTitle(), QStringLiteral("IMPRESSION"));
}

TEST(AccessibilityTests, AChipIsNamedExactlyByItsTitleAndOnePressIsOneAction) {
  int runs = 0;
  SuggestionChip chip(QStringLiteral("Boîte & couvercle"), [&runs] { ++runs; });
  QAccessibleInterface& interface = accessible(chip);
  EXPECT_EQ(interface.role(), QAccessible::Button);
  EXPECT_EQ(interface.text(QAccessible::Name), QStringLiteral("Boîte & couvercle"));
  QAccessibleActionInterface* actions = interface.actionInterface();
  ASSERT_NE(actions, nullptr);
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(runs, 1);
}

TEST(AccessibilityTests, IconButtonsAreNamedByTheirTitleEvenWhileBusy) {
  ToolbarIconButton push(QStringLiteral("Exporter"), "square.and.arrow.up", std::nullopt, true, [] {});
  EXPECT_EQ(accessible(push).text(QAccessible::Name), QStringLiteral("Exporter"));
  EXPECT_TRUE(accessible(push).state().busy);
  EXPECT_TRUE(accessible(push).state().disabled);

  ToolbarIconButton toggle(QStringLiteral("Coupe"), SymbolName::fromData("square.split.2x2"), true, false, [] {});
  EXPECT_EQ(accessible(toggle).text(QAccessible::Name), QStringLiteral("Coupe"));
  EXPECT_TRUE(accessible(toggle).state().checkable);
  EXPECT_TRUE(accessible(toggle).state().checked);
  EXPECT_EQ(accessible(toggle).role(), QAccessible::CheckBox);
  toggle.setOn(false);
  EXPECT_FALSE(accessible(toggle).state().checked);
  toggle.setOn(std::nullopt);
  EXPECT_EQ(accessible(toggle).role(), QAccessible::Button);
  EXPECT_FALSE(accessible(toggle).state().checkable);

  ToolbarMenuButton menu(QStringLiteral("Vues"), "cube.transparent", false, [](QMenu&) {});
  EXPECT_EQ(accessible(menu).role(), QAccessible::ButtonMenu);
  EXPECT_EQ(accessible(menu).text(QAccessible::Name), QStringLiteral("Vues"));
}

}  // namespace zelto::accessibilityTests

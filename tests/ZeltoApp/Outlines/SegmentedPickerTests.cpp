#include "ZeltoApp/Outlines/SegmentedPicker.hpp"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QToolButton>

namespace zelto::segmentedPickerTests {

TEST(SegmentedPickerTests, OneSegmentIsCheckedAtATimeAndOnlyTheUsersPickSignals) {
  SegmentedPicker picker("Pièce");
  EXPECT_EQ(picker.accessibleName(), QString::fromUtf8("Pièce"));
  picker.addSegment("Extrusion", 0);
  picker.addSegment(QString::fromUtf8("Révolution"), 1);
  EXPECT_EQ(picker.value(), -1);
  QSignalSpy picked(&picker, &SegmentedPicker::picked);

  picker.setValue(1);
  EXPECT_EQ(picker.value(), 1);
  EXPECT_EQ(picked.count(), 0);
  picker.segment(0)->click();
  EXPECT_EQ(picker.value(), 0);
  EXPECT_FALSE(picker.segment(1)->isChecked());
  ASSERT_EQ(picked.count(), 1);
  EXPECT_EQ(picked.front().front().toInt(), 0);
  picker.segment(0)->click();
  EXPECT_EQ(picker.value(), 0);
  EXPECT_EQ(picked.count(), 2);
  picker.setValue(7);
  EXPECT_EQ(picker.value(), 0);
  EXPECT_EQ(picker.segments().size(), 2u);
}

}  // namespace zelto::segmentedPickerTests

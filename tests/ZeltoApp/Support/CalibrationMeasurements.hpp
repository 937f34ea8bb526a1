#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTest>

namespace zelto::testing {

// Types the first three holes' measurements into the calibration sheet's measuring step as a user
// does: 2,8, 3,85 and 4,9 mm for the 3, 4 and 5 mm holes, a hole compensation of 0,15 mm.
inline ::testing::AssertionResult typeThreeMeasurements(QDialog& sheet) {
  const char* readings[] = {"2,8", "3,85", "4,9"};
  for (int index = 0; index < 3; ++index) {
    auto* field = sheet.findChild<QLineEdit*>(QStringLiteral("measurement%1").arg(index));
    if (field == nullptr) return ::testing::AssertionFailure() << "no field for measurement " << index;
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, readings[index]);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace zelto::testing

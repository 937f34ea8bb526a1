#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QThreadPool>

#include "QtSupport/TestApplication.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Profiles/Calibration/CalibrationAssistantDialog.hpp"
#include "ZeltoApp/Profiles/Calibration/CalibrationAssistantModel.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Support/CalibrationMeasurements.hpp"
#include "ZeltoApp/Support/RecordingDesktopApplications.hpp"

namespace zelto::calibrationAssistantDisplayTests {

// The sheet as the screen shows it, and its whole step content as it would show with room enough.
void keepScreenshots(QDialog& sheet, int stepNumber) {
  const QString folder = QStringLiteral(ZELTO_CALIBRATION_SCREENSHOTS);
  QDir().mkpath(folder);
  QTest::qWait(50);
  const QImage shot = sheet.screen()->grabWindow(sheet.winId()).toImage();
  ASSERT_TRUE(shot.save(folder + QStringLiteral("/CalibrationStep%1.png").arg(stepNumber)));
  EXPECT_EQ(shot.size(), QSize(580, 600) * sheet.devicePixelRatioF());
  auto* content = sheet.findChild<QScrollArea*>()->widget();
  ASSERT_TRUE(content->grab().save(folder + QStringLiteral("/CalibrationStep%1Content.png").arg(stepNumber)));
}

TEST(CalibrationAssistantDisplayTests, AUserMeasuresChoosesAPinAndAppliesToTheStoredProfile) {
  QSettingsUserDefaults defaults;
  defaults.remove("printProfiles");
  PrintProfileStore store(defaults);
  testing::RecordingDesktopApplications desktop;
  QMainWindow window;
  window.resize(900, 700);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  QPointer<CalibrationAssistantDialog> sheet =
      new CalibrationAssistantDialog(store, store.active().id, defaults, desktop, {}, &window);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.data()));
  auto* next = sheet->findChild<QPushButton*>("primaryButton");
  ASSERT_NE(next, nullptr);

  keepScreenshots(*sheet, 1);
  QTest::mouseClick(next, Qt::LeftButton);
  keepScreenshots(*sheet, 2);
  QTest::mouseClick(next, Qt::LeftButton);
  ASSERT_EQ(sheet->model().step(), CalibrationAssistantModel::Step::holes);

  ASSERT_TRUE(testing::typeThreeMeasurements(*sheet));
  ASSERT_TRUE(next->isEnabled());
  keepScreenshots(*sheet, 3);
  QTest::mouseClick(next, Qt::LeftButton);

  auto* pin = sheet->findChild<QRadioButton*>("pin1");
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->text(), "Jeu de 0,2 mm");
  QTest::mouseClick(pin, Qt::LeftButton, {}, QPoint(6, pin->height() / 2));
  ASSERT_TRUE(pin->isChecked());
  keepScreenshots(*sheet, 4);
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(next->text(), "Appliquer au profil");
  keepScreenshots(*sheet, 5);
  QTest::mouseClick(next, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }, 5000));

  // What the next start of the application reads.
  const QSettingsUserDefaults reread;
  const std::optional<QByteArray> stored = reread.data("printProfiles");
  ASSERT_TRUE(stored);
  const nlohmann::json profiles = nlohmann::json::parse(stored->toStdString()).at("profiles");
  ASSERT_EQ(profiles.size(), 1u);
  EXPECT_NEAR(profiles[0].at("settings").at("holeCompensation").get<double>(), 0.15, 1e-9);
  EXPECT_NEAR(profiles[0].at("settings").at("fitClearance").get<double>(), 0.2, 1e-9);
  EXPECT_TRUE(profiles[0].contains("calibratedAt"));
  QThreadPool::globalInstance()->waitForDone();
}

}  // namespace zelto::calibrationAssistantDisplayTests

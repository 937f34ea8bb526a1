#include "ZeltoApp/Export/ExportSheet.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QThreadPool>

#include "QtSupport/TestApplication.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Support/RecordingDesktopApplications.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"
#include "ZeltoExport/Support/ProgramRun.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::exportSheetDisplayTests {

namespace fs = std::filesystem;

// PrusaSlicer's reading of a file: the "key = value" lines of --info, with its exit status.
testing::ToolRun slicerInfo(const fs::path& file) {
  return testing::runProgram({"prusa-slicer", "--info", file.string()});
}

double infoNumber(const std::string& output, const std::string& key) {
  const std::size_t start = output.find(key + " = ");
  return start == std::string::npos ? -1 : std::stod(output.substr(start + key.size() + 3));
}

// Whether some pixel of the rectangle is near the colour (antialiasing and tinting round it).
bool showsColour(const QImage& image, const QRect& area, const QColor& colour) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (std::abs(pixel.red() - colour.red()) <= 12 && std::abs(pixel.green() - colour.green()) <= 12 &&
          std::abs(pixel.blue() - colour.blue()) <= 12) {
        return true;
      }
    }
  }
  return false;
}

TEST(ExportSheetDisplayTests, ExportingABinAsInchesThroughTheSaveDialog) {
  const std::optional<TemplateDescriptor> bin = TemplateRegistry::descriptor(TemplateID("gridfinity.bin"));
  ASSERT_TRUE(bin);
  const ParameterValues values = bin->schema().defaults();
  GeneratedModel model;
  model.mesh = std::make_shared<const Mesh>(bin->build(values, PrintProfile::standard()).toMesh());
  const ExportSource source = ExportSource::make("Bac Gridfinity", bin, values, std::nullopt, model,
                                                 PrintProfile::standard(), DisplayUnit::millimeters);
  MemoryUserDefaults defaults;
  testing::RecordingDesktopApplications desktop;
  desktop.defaults["model/stl"] = testing::RecordingDesktopApplications::named("PrusaSlicer");

  QPointer<ExportSheet> sheet = new ExportSheet(source, "42 × 42 × 28 mm", defaults, desktop);
  sheet->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.data()));
  QTest::qWait(100);

  // The sheet as the screen shows it.
  const QImage shot = sheet->screen()->grabWindow(sheet->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  const QString screenshot = QStringLiteral(ZELTO_EXPORT_SHEET_SCREENSHOT);
  QDir().mkpath(QFileInfo(screenshot).absolutePath());
  ASSERT_TRUE(shot.save(screenshot));
  const qreal ratio = sheet->devicePixelRatioF();
  EXPECT_EQ(shot.width(), qRound(ZeltoLayout::exportSheetWidth * ratio));
  auto* badge = sheet->findChild<StatusBadge*>("printabilityBadge");
  ASSERT_NE(badge, nullptr);
  const QRect symbol(badge->symbol().mapTo(sheet.data(), QPoint(0, 0)) * ratio, badge->symbol().size() * ratio);
  EXPECT_TRUE(showsColour(shot, symbol, SystemColor::green())) << screenshot.toStdString();

  auto* stl = sheet->findChild<QRadioButton*>("format.stl");
  ASSERT_NE(stl, nullptr);
  QTest::mouseClick(stl, Qt::LeftButton, {}, QPoint(6, stl->height() / 2));
  QTest::mouseClick(sheet->findChild<QPushButton*>("unit.inches"), Qt::LeftButton);
  QTest::keyClick(sheet.data(), Qt::Key_Return);
  QFileDialog* dialog = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return (dialog = sheet->findChild<QFileDialog*>("exportSaveDialog")) && dialog->isVisible(); }, 120000));
  auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), "Bac Gridfinity.stl");
  const fs::path folder = fs::path(testApplication::homeFolder().toStdString()) / "exports";
  fs::create_directories(folder);
  const fs::path saved = folder / "bac.stl";
  // Set as a paste would: typed key by key, the dialog's completer may open its list on a loaded
  // machine and take the Return for itself.
  name->setText(QString::fromStdString(saved.string()));
  QTest::keyClick(name, Qt::Key_Return);
  const QPointer<QFileDialog> saveDialog(dialog);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }, 60000))
      << "save dialog " << (saveDialog && saveDialog->isVisible() ? "still open on " : "closed; ")
      << (saveDialog ? name->text().toStdString() : std::string())
      << " failure: " << sheet->model().failure().value_or("none").toStdString();
  ASSERT_TRUE(fs::is_regular_file(saved));
  EXPECT_TRUE(desktop.calls.empty());  // the slicer toggle was left off

  const auto [status, info] = slicerInfo(saved);
  ASSERT_EQ(status, 0) << info;
  const std::optional<BoundingBox> box = model.mesh->boundingBox();
  ASSERT_TRUE(box);
  // Binary STL holds floats: the inch sizes agree to a float's precision of 42 mm.
  EXPECT_NEAR(infoNumber(info, "size_x"), (box->max.x.value - box->min.x.value) / 25.4, 1e-4);
  EXPECT_NEAR(infoNumber(info, "size_y"), (box->max.y.value - box->min.y.value) / 25.4, 1e-4);
  EXPECT_NEAR(infoNumber(info, "size_z"), (box->max.z.value - box->min.z.value) / 25.4, 1e-4);
  QThreadPool::globalInstance()->waitForDone();
}

}  // namespace zelto::exportSheetDisplayTests

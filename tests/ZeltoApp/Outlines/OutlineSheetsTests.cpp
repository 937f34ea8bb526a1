#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Outlines/ImageOutlineViewModel.hpp"
#include "ZeltoApp/Outlines/OutlineImportViewModel.hpp"
#include "ZeltoApp/Outlines/OutlineSheets.hpp"
#include "ZeltoApp/Support/MainWindowFakes.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::outlineSheetsTests {

using mainWindowFakes::finished;

// A window whose imports open the real outline sheets.
struct RealSheetsWindow : mainWindowFakes::Window {
  RealSheetsWindow() : Window(TemplateRegistry::all()) {
    model = std::make_unique<MainViewModel>(repository, store, engines, defaults, TemplateRegistry::all(),
                                            std::make_shared<OutlineSheets>(), generator);
  }
};

TEST(OutlineSheetsTests, AnSvgFileOpensTheVectorSheetOnItsOutline) {
  RealSheetsWindow window;
  ASSERT_TRUE(finished(window.model->importFile(ZELTO_APP_FIXTURES "/bracket.svg")));
  EXPECT_FALSE(window.model->error().has_value());
  const auto sheet = std::dynamic_pointer_cast<OutlineImportViewModel>(window.model->outlineImport());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->title(), "bracket");
  EXPECT_EQ(sheet->format(), ProfileFormat::svg);
  EXPECT_GT(sheet->imported().size().width, 0);
  EXPECT_GT(sheet->imported().size().height, 0);
}

TEST(OutlineSheetsTests, APictureOpensTheTracingSheetOnItsContours) {
  QTemporaryDir folder;
  QImage picture(200, 200, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPoint(100, 100), 60, 60);
  }
  const QString path = folder.path() + "/disque.png";
  ASSERT_TRUE(picture.save(path));

  RealSheetsWindow window;
  ASSERT_TRUE(finished(window.model->importFile(path.toStdString())));
  EXPECT_FALSE(window.model->error().has_value());
  const auto sheet = std::dynamic_pointer_cast<ImageOutlineViewModel>(window.model->imageOutline());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->title(), "disque");
  ASSERT_TRUE(sheet->traced().has_value()) << "the first trace is made with the model";
  EXPECT_FALSE(sheet->traced()->contours.empty());
}

}  // namespace zelto::outlineSheetsTests

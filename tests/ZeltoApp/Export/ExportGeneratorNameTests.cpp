#include "ZeltoApp/Export/ExportGeneratorName.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace zelto::exportGeneratorNameTests {

TEST(ExportGeneratorNameTests, NamesTheApplicationAndItsVersion) {
  const QString kept = QCoreApplication::applicationVersion();
  QCoreApplication::setApplicationVersion("1.0");
  EXPECT_EQ(exportGeneratorName(), "Zelto 1.0");
  QCoreApplication::setApplicationVersion("2.3.1");
  EXPECT_EQ(exportGeneratorName(), "Zelto 2.3.1");
  QCoreApplication::setApplicationVersion(QString());
  EXPECT_EQ(exportGeneratorName(), "Zelto ?");
  QCoreApplication::setApplicationVersion(kept);
}

}  // namespace zelto::exportGeneratorNameTests

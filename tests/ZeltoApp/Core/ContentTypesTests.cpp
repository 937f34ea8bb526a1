#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "ZeltoApp/Core/ContentTypes.hpp"

namespace zelto::contentTypesTests {

TEST(ContentTypesTests, NativeAndProfileTypesAndTheImportableOnesInOrder) {
  EXPECT_EQ(ContentType::zeltoDocument(),
            (ContentType{"io.zelto.zelto.document", "application/x-zelto", "zelto", {"application/json"}}));
  EXPECT_EQ(
      ContentType::zeltoProfile(),
      (ContentType{"io.zelto.zelto.profile", "application/x-zelto-profile", "zeltoprofile", {"application/json"}}));
  std::vector<std::pair<std::string, std::string>> importable;
  for (const ContentType& type : ContentType::importableTypes()) {
    importable.emplace_back(type.mimeType, type.extension);
  }
  EXPECT_EQ(importable,
            (std::vector<std::pair<std::string, std::string>>{
                {"image/svg+xml", "svg"}, {"image/vnd.dxf", "dxf"}, {"image/png", "png"}, {"image/jpeg", "jpg"}}));
}

TEST(ContentTypesTests, OpenPanelOffersEveryAcceptedFileFirstThenEachType) {
  const QStringList filters = openPanelNameFilters();
  ASSERT_EQ(filters.size(), 6);
  for (const char* glob : {"*.zelto", "*.svg", "*.dxf", "*.png", "*.jpg"}) {
    EXPECT_TRUE(filters.first().contains(glob)) << glob;
  }
  EXPECT_FALSE(filters.first().contains("*.zeltoprofile"));
  EXPECT_TRUE(filters[1].contains("(*.zelto)"));
  EXPECT_TRUE(filters[3].contains("*.dxf"));
}

// The desktop's MIME database, given the declarations the installation ships, names both files.
TEST(ContentTypesTests, TheDesktopRecognisesBothFileTypes) {
  QTemporaryDir data;
  ASSERT_TRUE(QDir().mkpath(data.path() + "/mime/packages"));
  ASSERT_TRUE(
      QFile::copy(ZELTO_PACKAGING "/io.zelto.Zelto.mime.xml", data.path() + "/mime/packages/io.zelto.Zelto.xml"));
  ASSERT_EQ(QProcess::execute("xmllint", {"--noout", ZELTO_PACKAGING "/io.zelto.Zelto.mime.xml"}), 0);
  ASSERT_EQ(QProcess::execute("update-mime-database", {data.path() + "/mime"}), 0);

  for (const auto& [file, expected] :
       {std::pair{"x.zelto", "application/x-zelto"}, std::pair{"x.zeltoprofile", "application/x-zelto-profile"}}) {
    const QString path = data.path() + "/" + file;
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write("{}");
    written.close();
    QProcess query;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", data.path());
    environment.insert("XDG_CURRENT_DESKTOP", "GNOME");
    query.setProcessEnvironment(environment);
    query.start("xdg-mime", {"query", "filetype", path});
    ASSERT_TRUE(query.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(query.readAllStandardOutput()).trimmed(), expected);
  }
}

}  // namespace zelto::contentTypesTests

#include "ZeltoApp/Main/CatalogModel.hpp"

#include <gtest/gtest.h>

#include <unordered_set>

#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Support/MainWindowFakes.hpp"

namespace zelto::catalogModelTests {

using mainWindowFakes::Window;

std::vector<QString> childTexts(const CatalogModel& model, const QModelIndex& section) {
  std::vector<QString> texts;
  for (int row = 0; row < model.rowCount(section); ++row)
    texts.push_back(model.index(row, 0, section).data().toString());
  return texts;
}

TEST(CatalogModelTests, FamiliesSectionListsEveryFamilyWithItsCountAndIdentifier) {
  Window window(MainViewModel::catalogue());
  CatalogModel model;
  model.rebuild(*window.model);

  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.familiesSection().data().toString(), "Familles");
  const auto& families = window.model->families();
  ASSERT_EQ(model.rowCount(model.familiesSection()), static_cast<int>(families.size()));
  for (std::size_t row = 0; row < families.size(); ++row) {
    const QModelIndex index = model.index(static_cast<int>(row), 0, model.familiesSection());
    EXPECT_EQ(index.data().toString().toStdString(), localizedName(families[row].family).string());
    EXPECT_EQ(index.data(CatalogModel::countRole).toInt(), static_cast<int>(families[row].templates.size()));
    EXPECT_EQ(CatalogModel::itemAt(index), CatalogItem::family(families[row].family));
    EXPECT_FALSE(index.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(index.data(CatalogModel::symbolRole).toString(), "folder");
    EXPECT_EQ(index.data(CatalogModel::accessibleIdRole).toString().toStdString(),
              "zelto.family." + std::string(rawValue(families[row].family)));
  }
  EXPECT_EQ(model.indexOf(CatalogItem::family(TemplateFamily::storage)).data(CatalogModel::accessibleIdRole),
            "zelto.family.storage");
}

TEST(CatalogModelTests, ResultsHeaderAndDisclaimerFollowTheSearchAndTheFamily) {
  Window window(MainViewModel::catalogue());
  MainViewModel& viewModel = *window.model;
  CatalogModel model;
  const QString bricksNote = QString::fromUtf8("Briques à emboîter, de ×1 à ×10");

  struct Row {
    TemplateFamily family;
    const char* search;
    const char* header;
    bool familiesShown;
    bool noteShown;
  };
  const std::vector<Row> rows = {
      {TemplateFamily::storage, "", "Rangement", true, false},
      {TemplateFamily::bricks, "", nullptr, true, true},
      {TemplateFamily::bricks, " \n ", nullptr, true, true},
      {TemplateFamily::bricks, "brique", "Résultats", false, false},
      {TemplateFamily::storage, "zzqx", "Résultats", false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(rawValue(row.family)) + " / " + row.search);
    viewModel.setActiveFamily(row.family);
    viewModel.setSearchText(QString::fromUtf8(row.search));
    model.rebuild(viewModel);
    EXPECT_EQ(model.familiesSection().isValid(), row.familiesShown);
    const QModelIndex results = model.resultsSection();
    const QString header =
        row.header ? QString::fromUtf8(row.header) : QString::fromStdString(localizedName(row.family).string());
    EXPECT_EQ(results.data().toString(), header);

    std::vector<QString> expected;
    for (const TemplateDescriptor& descriptor : viewModel.visibleTemplates()) {
      expected.push_back(QString::fromStdString(descriptor.localizedName().string()));
    }
    if (row.noteShown) expected.push_back(bricksNote);
    EXPECT_EQ(childTexts(model, results), expected);
    const int rowsInResults = model.rowCount(results);
    const QModelIndex last = model.index(rowsInResults - 1, 0, results);
    EXPECT_EQ(rowsInResults > 0 && last.data(CatalogModel::footerRole).toBool(), row.noteShown);
    if (row.noteShown) {
      EXPECT_FALSE(CatalogModel::itemAt(last).has_value());
      EXPECT_FALSE(last.flags() & Qt::ItemIsSelectable);
    }
  }
}

TEST(CatalogModelTests, TemplateRowsCarryNameSummaryAndSymbol) {
  Window window(MainViewModel::catalogue());
  CatalogModel model;
  model.rebuild(*window.model);
  const std::vector<TemplateDescriptor> visible = window.model->visibleTemplates();
  ASSERT_FALSE(visible.empty());
  for (const TemplateDescriptor& descriptor : visible) {
    const QModelIndex index = model.indexOf(CatalogItem::forTemplate(descriptor.id()));
    ASSERT_TRUE(index.isValid()) << descriptor.id().rawValue;
    EXPECT_EQ(index.data().toString().toStdString(), descriptor.localizedName().string());
    EXPECT_EQ(index.data(CatalogModel::summaryRole).toString().toStdString(), descriptor.summary().string());
    EXPECT_EQ(index.data(CatalogModel::symbolRole).toString().toStdString(), descriptor.symbolName());
    EXPECT_FALSE(index.data(Qt::DecorationRole).value<QIcon>().isNull());
  }
  EXPECT_FALSE(model.indexOf(CatalogItem::forTemplate(TemplateID("nowhere"))).isValid());
}

TEST(CatalogModelTests, ItemsCompareAndHashByKindAndValue) {
  const CatalogItem storage = CatalogItem::family(TemplateFamily::storage);
  const CatalogItem tray = CatalogItem::forTemplate(TemplateID("storage.tray"));
  EXPECT_EQ(storage, CatalogItem::family(TemplateFamily::storage));
  EXPECT_NE(storage, CatalogItem::family(TemplateFamily::boxes));
  EXPECT_EQ(tray, CatalogItem::forTemplate(TemplateID("storage.tray")));
  EXPECT_NE(tray, CatalogItem::forTemplate(TemplateID("storage")));
  const std::unordered_set<CatalogItem> items = {storage, tray, CatalogItem::family(TemplateFamily::storage),
                                                 CatalogItem::forTemplate(TemplateID("storage.tray"))};
  EXPECT_EQ(items.size(), 2U);
}

}  // namespace zelto::catalogModelTests

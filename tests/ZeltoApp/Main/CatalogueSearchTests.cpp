#include "ZeltoApp/Main/CatalogueSearch.hpp"

#include <gtest/gtest.h>

#include "ZeltoTemplates/Support/FakeTemplates.hpp"

namespace zelto::catalogueSearchTests {

TEST(CatalogueSearchTests, FoldingDropsCaseAndAccents) {
  const std::vector<std::pair<QString, QString>> rows = {
      {"Boîte à charnière", "boite a charniere"},
      {"ÉQUERRE", "equerre"},
      // A decomposed "é" folds like the composed one.
      {QString::fromUtf8("Cle\u0301"), "cle"},
      {"Ça", "ca"},
  };
  for (const auto& [text, expected] : rows) {
    EXPECT_EQ(CatalogueSearch::folded(text), expected) << text.toStdString();
  }
}

TEST(CatalogueSearchTests, MatchesNamesThenSummariesInListOrder) {
  const CatalogueSearch search(
      {zelto::descriptor<fakes::Relief>(), zelto::descriptor<fakes::Block>(), zelto::descriptor<fakes::Slab>()});
  const auto ids = [&](const char* query) {
    std::vector<std::string> found;
    for (const TemplateDescriptor& descriptor : search.matching(QString::fromUtf8(query))) {
      found.push_back(descriptor.id().rawValue);
    }
    return found;
  };
  EXPECT_EQ(ids("BLOC"), (std::vector<std::string>{"test.block"}));
  EXPECT_EQ(ids("photo"), (std::vector<std::string>{"test.relief"}));  // its summary only
  EXPECT_EQ(ids("UNE"), (std::vector<std::string>{"test.relief", "test.slab"}));
  EXPECT_EQ(ids("dalle "), (std::vector<std::string>{}));
  EXPECT_EQ(ids("").size(), 3U);
}

}  // namespace zelto::catalogueSearchTests

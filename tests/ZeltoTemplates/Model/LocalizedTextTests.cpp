#include <gtest/gtest.h>

#include <functional>

#include "ZeltoTemplates/Model/LocalizedText.hpp"

namespace zelto {
namespace localizedTextTests {

TEST(LocalizedTextTests, WithoutACatalogueTheFrenchSentenceComesBack) {
  EXPECT_EQ(LocalizedText("Valeur manquante.").string(), "Valeur manquante.");
}

TEST(LocalizedTextTests, ArgumentsFillThePlaceholdersInOrder) {
  const LocalizedText text("Doit être compris entre %@ et %@.", {"0,4", "300"});
  EXPECT_EQ(text.key(), "Doit être compris entre %@ et %@.");
  EXPECT_EQ(text.string(), "Doit être compris entre 0,4 et 300.");
  // An argument that looks like a placeholder is not filled in again.
  EXPECT_EQ(LocalizedText("%@ et %@", {"%@", "b"}).string(), "%@ et b");
  // Missing arguments leave their placeholders; extra ones are ignored.
  EXPECT_EQ(LocalizedText("%@ et %@", {"a"}).string(), "a et %@");
  EXPECT_EQ(LocalizedText("sans", {"a"}).string(), "sans");
  // Integers have their own placeholder; both kinds share one order.
  EXPECT_EQ(LocalizedText("Bac %lld×%lld×%lld", {"2", "1", "3"}).string(), "Bac 2×1×3");
  EXPECT_EQ(LocalizedText("%lld rangées de %@ mm", {"4", "2,5"}).string(), "4 rangées de 2,5 mm");
  EXPECT_EQ(LocalizedText("%@%lld", {"a"}).string(), "a%lld");
  EXPECT_EQ(LocalizedText("%ll%lld", {"7"}).string(), "%ll7");
}

TEST(LocalizedTextTests, TextsCompareByKeyAndArguments) {
  EXPECT_EQ(LocalizedText("A %@", {"1"}), LocalizedText("A %@", {"1"}));
  EXPECT_EQ(std::hash<LocalizedText>{}(LocalizedText("A %@", {"1"})),
            std::hash<LocalizedText>{}(LocalizedText("A %@", {"1"})));
  EXPECT_NE(LocalizedText("A %@", {"1"}), LocalizedText("A %@", {"2"}));
}

TEST(LocalizedTextTests, ATextKeepsTheDomainOfItsModule) {
  EXPECT_EQ(LocalizedText("A").domain(), LocalizedText::templatesDomain);
  const LocalizedText other = LocalizedText::inDomain("ZeltoOther", "A %@", {"1"});
  EXPECT_EQ(other.domain(), "ZeltoOther");
  EXPECT_EQ(other.string(), "A 1");
  EXPECT_NE(other, LocalizedText("A %@", {"1"}));
}

}  // namespace localizedTextTests
}  // namespace zelto

#pragma once

#include <vector>

#include <QString>

#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"

namespace zelto {

// The sidebar's search over a fixed list of templates: a template matches when its name, or else
// its summary, as read in the current locale, contains the query with case and accents ignored.
// The folded texts are made once per locale, so a keystroke only folds the query.
class CatalogueSearch {
 public:
  explicit CatalogueSearch(std::vector<TemplateDescriptor> templates);

  // The matching templates in the list's order; the query is taken as it is (not trimmed).
  std::vector<TemplateDescriptor> matching(const QString& query) const;

  // Canonical decomposition, combining marks dropped, then case folding: "Boîte" and "BOITE" fold
  // to the same text.
  static QString folded(const QString& text);

 private:
  struct Folded {
    QString name;
    QString summary;
  };

  void refreshForLocale() const;

  std::vector<TemplateDescriptor> templates_;
  mutable QString localeName_;
  mutable bool isFolded_ = false;
  mutable std::vector<Folded> folded_;
};

}  // namespace zelto

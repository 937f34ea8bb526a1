#include "ZeltoApp/Main/CatalogueSearch.hpp"

#include <QLocale>

namespace zelto {

CatalogueSearch::CatalogueSearch(std::vector<TemplateDescriptor> templates) : templates_(std::move(templates)) {}

QString CatalogueSearch::folded(const QString& text) {
  const QString decomposed = text.normalized(QString::NormalizationForm_D);
  QString kept;
  kept.reserve(decomposed.size());
  for (const QChar character : decomposed) {
    if (character.category() != QChar::Mark_NonSpacing) kept.append(character);
  }
  return kept.toCaseFolded();
}

void CatalogueSearch::refreshForLocale() const {
  const QString localeName = QLocale().name();
  if (isFolded_ && localeName == localeName_) return;
  folded_.clear();
  folded_.reserve(templates_.size());
  for (const TemplateDescriptor& descriptor : templates_) {
    folded_.push_back(Folded{folded(QString::fromStdString(descriptor.localizedName().string())),
                             folded(QString::fromStdString(descriptor.summary().string()))});
  }
  localeName_ = localeName;
  isFolded_ = true;
}

std::vector<TemplateDescriptor> CatalogueSearch::matching(const QString& query) const {
  refreshForLocale();
  const QString needle = folded(query);
  std::vector<TemplateDescriptor> found;
  for (std::size_t index = 0; index < templates_.size(); ++index) {
    if (folded_[index].name.contains(needle) || folded_[index].summary.contains(needle)) {
      found.push_back(templates_[index]);
    }
  }
  return found;
}

}  // namespace zelto

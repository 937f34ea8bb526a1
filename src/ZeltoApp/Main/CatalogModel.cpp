#include "ZeltoApp/Main/CatalogModel.hpp"

#include <QColor>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"

namespace zelto {

std::size_t hashValue(const CatalogItem& item) {
  if (const TemplateFamily* family = item.familyValue()) {
    return std::hash<std::string_view>{}(rawValue(*family)) * 31 + 1;
  }
  return std::hash<TemplateID>{}(*item.templateID()) * 31 + 2;
}

namespace catalogModelDetail {

QStandardItem* header(const QString& title) {
  auto* item = new QStandardItem(title);
  item->setFlags(Qt::ItemIsEnabled);
  QFont font = Font::zeltoCaption();
  font.setWeight(QFont::DemiBold);
  item->setFont(font);
  item->setForeground(SystemColor::secondaryLabel());
  return item;
}

QStandardItem* familyRow(const MainViewModel::FamilyEntry& entry) {
  constexpr SymbolName folder("folder");
  auto* item = new QStandardItem(SymbolIcon::named(folder, SystemColor::accent()),
                                 QString::fromStdString(localizedName(entry.family).string()));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setData(QVariant::fromValue(std::optional<CatalogItem>(CatalogItem::family(entry.family))),
                CatalogModel::itemRole);
  item->setData(static_cast<int>(entry.templates.size()), CatalogModel::countRole);
  item->setData(QString::fromUtf8(folder.text().data(), static_cast<qsizetype>(folder.text().size())),
                CatalogModel::symbolRole);
  item->setData(QStringLiteral("zelto.family.") + QString::fromUtf8(rawValue(entry.family)),
                CatalogModel::accessibleIdRole);
  return item;
}

QStandardItem* templateRow(const TemplateDescriptor& descriptor) {
  auto* item =
      new QStandardItem(SymbolIcon::named(SymbolName::fromData(descriptor.symbolName()), SystemColor::accent()),
                        QString::fromStdString(descriptor.localizedName().string()));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setData(QVariant::fromValue(std::optional<CatalogItem>(CatalogItem::forTemplate(descriptor.id()))),
                CatalogModel::itemRole);
  item->setData(QString::fromStdString(descriptor.summary().string()), CatalogModel::summaryRole);
  item->setData(QString::fromStdString(descriptor.symbolName()), CatalogModel::symbolRole);
  item->setData(QStringLiteral("zelto.template.") + QString::fromStdString(descriptor.id().rawValue),
                CatalogModel::accessibleIdRole);
  return item;
}

QStandardItem* footerRow(const LocalizedText& text) {
  auto* item = new QStandardItem(QString::fromStdString(text.string()));
  item->setFlags(Qt::ItemIsEnabled);
  item->setFont(Font::zeltoCaption());
  item->setForeground(SystemColor::secondaryLabel());
  item->setData(true, CatalogModel::footerRole);
  return item;
}

}  // namespace catalogModelDetail

using namespace catalogModelDetail;

void CatalogModel::rebuild(const MainViewModel& viewModel) {
  clear();
  const bool searching = viewModel.isSearching();
  if (!searching) {
    QStandardItem* families = header(appText("Familles"));
    for (const MainViewModel::FamilyEntry& entry : viewModel.families()) families->appendRow(familyRow(entry));
    appendRow(families);
  }
  QStandardItem* results = header(searching ? appText("Résultats")
                                            : QString::fromStdString(localizedName(viewModel.activeFamily()).string()));
  for (const TemplateDescriptor& descriptor : viewModel.visibleTemplates()) results->appendRow(templateRow(descriptor));
  if (!searching) {
    if (const std::optional<LocalizedText> note = disclaimer(viewModel.activeFamily())) {
      results->appendRow(footerRow(*note));
    }
  }
  appendRow(results);
}

QModelIndex CatalogModel::indexOf(const CatalogItem& item) const {
  for (int section = 0; section < rowCount(); ++section) {
    const QModelIndex parent = index(section, 0);
    for (int row = 0; row < rowCount(parent); ++row) {
      const QModelIndex candidate = index(row, 0, parent);
      if (itemAt(candidate) == item) return candidate;
    }
  }
  return {};
}

std::optional<CatalogItem> CatalogModel::itemAt(const QModelIndex& index) {
  return index.data(itemRole).value<std::optional<CatalogItem>>();
}

QModelIndex CatalogModel::familiesSection() const { return rowCount() == 2 ? index(0, 0) : QModelIndex(); }

QModelIndex CatalogModel::resultsSection() const { return rowCount() > 0 ? index(rowCount() - 1, 0) : QModelIndex(); }

}  // namespace zelto

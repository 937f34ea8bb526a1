#pragma once

#include <functional>
#include <optional>
#include <variant>

#include <QModelIndex>
#include <QStandardItemModel>

#include "ZeltoTemplates/Model/TemplateFamily.hpp"
#include "ZeltoTemplates/Model/TemplateID.hpp"

namespace zelto {

class MainViewModel;

// What a row of the catalogue list selects: a family or a template. Two items are equal when they
// are of the same kind and name the same family or the same identifier text.
struct CatalogItem {
  std::variant<TemplateFamily, TemplateID> value;

  static CatalogItem family(TemplateFamily family) { return {family}; }
  static CatalogItem forTemplate(TemplateID id) { return {std::move(id)}; }

  const TemplateFamily* familyValue() const { return std::get_if<TemplateFamily>(&value); }
  const TemplateID* templateID() const { return std::get_if<TemplateID>(&value); }

  friend bool operator==(const CatalogItem&, const CatalogItem&) = default;
};

std::size_t hashValue(const CatalogItem& item);

// The catalogue list's rows, made anew from the window's view model: the "Familles" section while
// nothing is searched, then the results section with its templates and, for a family that has one,
// its disclaimer as a last row that cannot be selected. Section headers are top-level rows.
class CatalogModel : public QStandardItemModel {
  Q_OBJECT

 public:
  enum Role {
    // The row's CatalogItem (absent for headers and footers), as a std::optional<CatalogItem>.
    itemRole = Qt::UserRole + 1,
    // The template's summary under its name.
    summaryRole,
    // The number of templates of a family row.
    countRole,
    // The identifier screen readers and tests find the row by.
    accessibleIdRole,
    // True on the disclaimer row under a family's templates.
    footerRole,
    // The symbol of the row's icon, redrawn in the selection's text colour on a selected row.
    symbolRole,
  };

  explicit CatalogModel(QObject* parent = nullptr) : QStandardItemModel(parent) {}

  void rebuild(const MainViewModel& viewModel);

  // The row that selects `item`; invalid when the list does not show it.
  QModelIndex indexOf(const CatalogItem& item) const;
  static std::optional<CatalogItem> itemAt(const QModelIndex& index);

  // The sections' headers, in their order.
  QModelIndex familiesSection() const;
  QModelIndex resultsSection() const;
};

}  // namespace zelto

template <>
struct std::hash<zelto::CatalogItem> {
  std::size_t operator()(const zelto::CatalogItem& item) const { return zelto::hashValue(item); }
};

Q_DECLARE_METATYPE(std::optional<zelto::CatalogItem>)

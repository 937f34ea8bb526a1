#include "ZeltoApp/Core/ContentTypes.hpp"

#include <QMimeDatabase>

#include "ZeltoExport/Documents/PrintProfileDocument.hpp"
#include "ZeltoExport/Documents/ZeltoDocument.hpp"

namespace zelto {

const ContentType& ContentType::zeltoDocument() {
  static const ContentType type{
      std::string(ZeltoDocument::formatIdentifier) + ".document", "application/x-zelto", "zelto", {"application/json"}};
  return type;
}

const ContentType& ContentType::zeltoProfile() {
  static const ContentType type{std::string(PrintProfileDocument::formatIdentifier),
                                "application/x-zelto-profile",
                                "zeltoprofile",
                                {"application/json"}};
  return type;
}

const std::vector<ContentType>& ContentType::importableTypes() {
  static const std::vector<ContentType> types{
      {"public.svg-image", "image/svg+xml", "svg", {"image"}},
      {"dxf", "image/vnd.dxf", "dxf", {"application/octet-stream"}},
      {"public.png", "image/png", "png", {"image"}},
      {"public.jpeg", "image/jpeg", "jpg", {"image"}},
  };
  return types;
}

namespace {

QStringList globsOf(const ContentType& type) {
  const QMimeType mime = QMimeDatabase().mimeTypeForName(QString::fromStdString(type.mimeType));
  QStringList globs = mime.isValid() ? mime.globPatterns() : QStringList();
  const QString own = "*." + QString::fromStdString(type.extension);
  if (!globs.contains(own)) {
    globs.prepend(own);
  }
  return globs;
}

QString descriptionOf(const ContentType& type) {
  const QMimeType mime = QMimeDatabase().mimeTypeForName(QString::fromStdString(type.mimeType));
  if (mime.isValid() && !mime.comment().isEmpty()) {
    return mime.comment();
  }
  return QString::fromStdString(type.extension).toUpper();
}

}  // namespace

QStringList openPanelNameFilters() {
  std::vector<ContentType> types{ContentType::zeltoDocument()};
  const auto& importable = ContentType::importableTypes();
  types.insert(types.end(), importable.begin(), importable.end());

  QStringList every;
  QStringList filters;
  for (const ContentType& type : types) {
    const QStringList globs = globsOf(type);
    every += globs;
    filters << descriptionOf(type) + " (" + globs.join(' ') + ")";
  }
  every.removeDuplicates();
  filters.prepend("Fichiers pris en charge (" + every.join(' ') + ")");
  return filters;
}

}  // namespace zelto

#pragma once

#include <string>
#include <vector>

#include <QStringList>

namespace zelto {

// A kind of file the desktop knows the application's files and imports by: its identifier, MIME
// type, the extension that names it and the types it is a kind of.
struct ContentType {
  std::string identifier;
  std::string mimeType;
  std::string extension;
  std::vector<std::string> conformsTo;

  friend bool operator==(const ContentType&, const ContentType&) = default;

  // The native document (".zelto").
  static const ContentType& zeltoDocument();
  // A printer profile handed from one user to another (".zeltoprofile").
  static const ContentType& zeltoProfile();
  // Outlines and pictures the main window imports besides native documents: SVG, DXF, PNG and
  // JPEG, in that order.
  static const std::vector<ContentType>& importableTypes();
};

// The name filters of the main window's open panel: every accepted file first, then the native
// document and each importable type, each described as the desktop's MIME database describes it.
QStringList openPanelNameFilters();

}  // namespace zelto

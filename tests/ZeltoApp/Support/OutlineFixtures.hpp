#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "ZeltoTemplates/Recipes/Recipe.hpp"

namespace zelto::outlineFixtures {

// The bytes of a drawing in the application's test fixtures; empty when it cannot be read.
inline QByteArray fixture(const char* name) {
  QFile file(QStringLiteral(ZELTO_APP_FIXTURES "/") + QString::fromUtf8(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// A recipe that builds: a 10 mm square extruded to `height`.
inline Recipe block(double height) {
  const Profile2D square(Profile2D::Contour{{Millimeters(0), Millimeters(0)},
                                            {Millimeters(10), Millimeters(0)},
                                            {Millimeters(10), Millimeters(10)},
                                            {Millimeters(0), Millimeters(10)}});
  return Recipe::extrusion("bloc", square, height);
}

}  // namespace zelto::outlineFixtures

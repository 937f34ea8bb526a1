#pragma once

#include <functional>

#include <QString>

namespace zelto {

// A command that screen readers offer on the 3D view, by its spoken name.
struct ViewportAction {
  QString name;
  std::function<void()> run;
};

}  // namespace zelto

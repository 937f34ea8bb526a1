#pragma once

#include <QIcon>

namespace zelto {

// The application's icon: the desktop theme's "io.zelto.Zelto" where a package installed it, so
// that the windows match the launcher, else the copy built into the program.
QIcon applicationIcon();

// Gives every window, and the About view, the application's icon. Run at start-up, before the
// first window.
void installApplicationIcon();

}  // namespace zelto

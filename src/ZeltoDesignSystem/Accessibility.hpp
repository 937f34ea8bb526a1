#pragma once

namespace zelto {

// Installs, once, the accessibility interfaces of the design system's widgets: what a screen
// reader hears of a badge, a status item, a value row, a header, a chip or an icon-only button.
// Every component calls it when it is built.
void installAccessibility();

}  // namespace zelto

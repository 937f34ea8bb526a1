#pragma once

#include <QString>

namespace zelto::AppResources {

// The folder of the application's own resources (the help booklet): the installed one beside the
// program when it holds the booklet, else the source tree's, for a program run from its build.
QString root();

}  // namespace zelto::AppResources

#pragma once
#include "ZeltoApp/Core/Units.hpp"
#include "ZeltoApp/Photo/Lens.hpp"

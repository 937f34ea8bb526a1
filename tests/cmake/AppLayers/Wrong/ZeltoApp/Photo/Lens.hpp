#pragma once
#include "ZeltoApp/Core/Units.hpp"
#include "ZeltoApp/Export/Model.hpp"

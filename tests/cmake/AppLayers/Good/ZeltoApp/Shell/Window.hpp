#pragma once
#include "ZeltoApp/Core/Units.hpp"
#include "ZeltoApp/Drawing/Sheet.hpp"
#include "ZeltoApp/Export/Model.hpp"

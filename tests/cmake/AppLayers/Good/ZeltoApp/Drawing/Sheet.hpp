#pragma once
#include "ZeltoApp/Core/Units.hpp"
#include "ZeltoApp/Drawing/Paper.hpp"
#include "ZeltoApp/Export/Model.hpp"

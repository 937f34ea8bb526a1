#pragma once
#include "ZeltoApp/Core/Units.hpp"

#pragma once
#include "ZeltoApp/Workspace/View.hpp"

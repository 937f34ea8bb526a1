#include "ZeltoApp/Viewport/SixAxis/SixAxisReading.hpp"

namespace zelto {

SixAxisReading::SixAxisReading(QObject* parent) : QObject(parent) {}

}  // namespace zelto

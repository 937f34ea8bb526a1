#pragma once

namespace zelto {

// What a Boolean makes of its operands; for `subtract`, the first minus the others.
enum class BooleanOperation { add, subtract, intersect };

}  // namespace zelto

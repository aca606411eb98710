// Not built yet: removed when these operations land.
#include "ops/statistics.h"

namespace velmor {

void statistics(Operation&) {}

}  // namespace velmor

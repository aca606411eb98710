// Not built yet: removed when error reporting lands.
#include "ops/error_codes.h"

namespace velmor {

std::string error_message(ErrorCode) { return {}; }

}  // namespace velmor

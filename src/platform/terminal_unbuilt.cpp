// Not built yet: removed when the terminal backend lands.
#include "platform/terminal_platform.h"

namespace velmor {

std::unique_ptr<Platform> open_terminal_platform(std::string* error) {
  *error = "the terminal backend is not built yet";
  return nullptr;
}

}  // namespace velmor

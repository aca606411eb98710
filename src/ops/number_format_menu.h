// The number format key: a menu of the seven formats, then the places for the decimal ones.
#pragma once
#include "ops/operation.h"

namespace velmor {

void choose_number_format(Operation& op);

}  // namespace velmor

// The menu: a framed list chosen from with the cursor keys; Escape gives the first entry.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "screen/dialog_view.h"

namespace velmor {

// entries[0] is the title, entries[1..n] the choices; returns 1..n (Escape gives 1).
int choose_from_menu(const DialogView& view, const std::vector<std::string>& entries);
// The same menu, for callers that keep things as they were when it is left with Escape.
std::optional<int> choose_or_cancel(const DialogView& view,
                                    const std::vector<std::string>& entries);

}  // namespace velmor

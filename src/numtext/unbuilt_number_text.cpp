// Not built yet: removed when number text lands.
#include "numtext/number_text.h"

#include "core/calculator.h"

namespace velmor {

std::string format_number(double, int, int, bool*) { return "0"; }
std::string format_number(Calculator&, double, int) { return "0"; }
void fit_number_text(std::string&, int, std::string_view, bool) {}
double parse_number(std::string_view, int) { return 0; }

}  // namespace velmor

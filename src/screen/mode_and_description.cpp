// The angle mode in the "Mode" small key and the description line of the last operation.
#include "screen/mode_and_description.h"

#include "state/calculator.h"
#include "screen/screen_text.h"

namespace velmor {

namespace {

constexpr int DescriptionRow = 17;
constexpr int DescriptionColumn = 46;
constexpr int DescriptionLast = 60;  // the left frame's border follows

}  // namespace

void draw_angle_mode(Calculator& calc) {
  const char* text = nullptr;
  switch (static_cast<AngleMode>(calc.settings.deg_mode)) {
    case AngleMode::Degrees: text = "DEG "; break;
    case AngleMode::Radians: text = "RAD "; break;
    case AngleMode::Grads: text = "GRAD"; break;
    default: return;  // an unknown code from an edited settings file
  }
  const ScreenPosition at = calc.mode_indicator;
  write_clipped(calc.screen, at.row, at.column, text, at.column + 3);
}

void draw_description(Calculator& calc, std::string_view text) {
  write_clipped(calc.screen, DescriptionRow, DescriptionColumn, text, DescriptionLast);
}

}  // namespace velmor

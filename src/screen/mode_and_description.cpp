// The angle mode in the "Mode" small key and the description line of the last operation.
#include "screen/mode_and_description.h"

#include "screen/screen_areas.h"
#include "screen/screen_text.h"

namespace velmor {

namespace {

constexpr int DescriptionRow = DescriptionLine.top;
constexpr int DescriptionColumn = DescriptionLine.left;
constexpr int DescriptionLast = DescriptionLine.right;  // the left frame's border follows

}  // namespace

void draw_angle_mode(const ScreenView& view) {
  if (!view.shown) return;
  const char* text = nullptr;
  switch (static_cast<AngleMode>(view.settings.deg_mode)) {
    case AngleMode::Degrees:
      text = "DEG ";
      break;
    case AngleMode::Radians:
      text = "RAD ";
      break;
    case AngleMode::Grads:
      text = "GRAD";
      break;
    default:
      return;  // an unknown code from an edited settings file
  }
  const ScreenPosition at = view.mode_indicator;
  write_clipped(view.screen, at.row, at.column, text, at.column + 3);
}

void draw_description(const ScreenView& view, std::string_view text) {
  if (!view.shown) return;
  write_clipped(view.screen, DescriptionRow, DescriptionColumn, text, DescriptionLast);
}

}  // namespace velmor

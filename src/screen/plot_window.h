// The plot window: points and a curve drawn in the screen's cells with half blocks (two points
// a cell), box-line axes with nice ticks, lines of text under it; and its modal loop.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/key_code.h"
#include "platform/text_screen.h"
#include "screen/dialog_view.h"
#include "screen/help_window.h"
#include "screen/plot_scale.h"

namespace velmor {

// Where the help window is: it fits every screen the calculator draws, 80 x 24 too.
inline constexpr Rect PlotBox = HelpBox;
// The plotting area in cells: each column one x, each cell two points of y.
inline constexpr int PlotColumns = 60;
inline constexpr int PlotRows = 14;
inline constexpr int PlotPointRows = 2 * PlotRows;
inline constexpr int PlotTop = PlotBox.top + 1;
inline constexpr int PlotLeft = PlotBox.left + 12;  // after the y labels and the y axis
// The cells of a y label: from inside the frame to a blank before the y axis.
inline constexpr int PlotYLabelWidth = PlotLeft - PlotBox.left - 3;
inline constexpr int PlotAxisRow = PlotTop + PlotRows;
inline constexpr int PlotLabelRow = PlotAxisRow + 1;
inline constexpr int PlotNoteRow = PlotLabelRow + 1;  // the lines of text under the plot
inline constexpr int PlotNoteLines = PlotBox.bottom - PlotNoteRow;
static_assert(PlotLeft + PlotColumns + 3 <= PlotBox.right, "room for the last x label");
static_assert(PlotNoteLines >= 3, "room for the range, the figures and a note");

// The glyphs, so that points, line and marks stay apart without colour.
inline constexpr std::uint8_t UpperHalf = 0xDF;
inline constexpr std::uint8_t LowerHalf = 0xDC;
inline constexpr std::uint8_t FullBlock = 0xDB;
inline constexpr std::uint8_t PointMark = 0x07;         // one point in the cell
inline constexpr std::uint8_t PointsMark = 0xFE;        // several
inline constexpr std::uint8_t ZeroCrossingMark = 0x09;  // on the x axis, where the curve is 0
inline constexpr std::uint8_t CursorMark = 0x1E;        // on the x axis, the cursor's column

struct PlotPoint {
  double x = 0;
  double y = 0;
};

struct PlotFigure {
  std::string title;  // on the frame, after "Plot"
  PlotAxis x_axis;    // the columns run from its low to its high
  ValueRange y_data;  // what the y axis covers before it is narrowed or widened
  std::vector<PlotPoint> points;
  // One y a column (PlotColumns of them; not finite: a gap), or empty for none.
  std::vector<double> curve;
  bool marks_zero_crossings = false;
  bool has_cursor = false;
  // The number format's text of a value, for the axes' ranges under the plot.
  std::function<std::string(double)> number_text;
  std::vector<std::string> notes;  // the lines after the ranges
  std::string footer;              // the keys, on the bottom border
};

// The ranges of the points' finite x and y values, as finite_range makes them.
struct PointRanges {
  ValueRange x;
  ValueRange y;
};
PointRanges point_ranges(std::span<const PlotPoint> points);

// The least and greatest x and y, gathered by a caller that goes over its points for more
// than this, with std::min(bound, value) and std::max(bound, value): a not-a-number passes (its
// comparisons are false) and an infinity is taken, so that ranges() is point_ranges's whenever
// all_finite(), and the caller asks point_ranges when not (rare).
struct PointBounds {
  static constexpr double Infinity = std::numeric_limits<double>::infinity();
  double x_low = Infinity;
  double x_high = -Infinity;
  double y_low = Infinity;
  double y_high = -Infinity;

  bool all_finite() const {
    return std::isfinite(x_low) && std::isfinite(x_high) && std::isfinite(y_low) &&
           std::isfinite(y_high);
  }
  PointRanges ranges() const {
    return {range_between(x_low, x_high), range_between(y_low, y_high)};
  }
};

// The y axis from low to high as nice_axis makes it, its labels fitted to their cells.
PlotAxis y_axis_between(double low, double high);
// The x of a column, the first at x_axis.low and the last at x_axis.high.
double column_x(const PlotAxis& x_axis, int column);
// The y axis over the data's range, narrowed (zoom > 0) or widened (zoom < 0) around its
// middle by a factor of two a step; nullopt when that range would not be finite or would be too
// narrow for its doubles to tell the rows apart.
std::optional<PlotAxis> zoomed_y_axis(ValueRange data, int zoom);
// Whether the curve is drawn on from one sample to the next: not across a gap, nor across a
// jump from one edge of the y axis to the other with a change of sign (an asymptote).
bool joins(double a, double b, const PlotAxis& y_axis);

// Draws the whole window (frame, axes, curve, points, text) into PlotBox.
void draw_plot(TextScreen& screen, std::uint8_t attrib, Cell fill, const PlotFigure& figure,
               const PlotAxis& y_axis, int cursor);

// What the window shows and what its keys do to the calculator.
class PlotSubject {
 public:
  virtual ~PlotSubject() = default;
  // The figure with the cursor at a column.
  virtual PlotFigure figure(int cursor) = 0;
  // Tab: the other plot; false when it cannot be drawn.
  virtual bool switch_plot() = 0;
  // Enter at the cursor's column: whether there is a value to take, and taking it, which is
  // done with the window's cells given back, so that the screen under it shows the change.
  virtual bool can_enter(int cursor) = 0;
  virtual void enter(int cursor) = 0;
  // A key typed while the plot was made, read then and kept for the window; nullopt when none.
  virtual std::optional<KeyCode> key_typed_ahead() { return std::nullopt; }
};

// Shows the plot until Escape, then gives back what it covered and leaves the main attribute
// current. Tab switches plots, + and - narrow and widen the y range, Left and Right move the
// cursor (where the figure has one), Enter takes its column; any other key gives the tone.
void run_plot_window(const DialogView& view, PlotSubject& subject);

}  // namespace velmor

// The plot window: its cells drawn from the figure (line first, points over it), and its keys.
#include "screen/plot_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/key_code.h"
#include "screen/screen_text.h"

namespace velmor {

namespace {

constexpr int LabelsLeft = PlotBox.left + 1;
constexpr int YAxisColumn = PlotLeft - 1;
constexpr int InsideRight = PlotBox.right - 1;
constexpr int LastPointRow = PlotPointRows - 1;
// A jump that starts and ends within this many points of opposite edges is an asymptote.
constexpr int EdgePoints = PlotPointRows / 4;

// Where a value falls on the y axis, in points from the top (fractional; outside when clipped).
double point_row(const PlotAxis& y_axis, double y) {
  return (y_axis.high - y) / (y_axis.high - y_axis.low) * LastPointRow;
}

// Where a value falls on the x axis, in columns from the left.
double column_of(const PlotAxis& x_axis, double x) {
  return (x - x_axis.low) / (x_axis.high - x_axis.low) * (PlotColumns - 1);
}

// To the nearest whole number; far outside the frame any number beyond it will do. Shifted to
// be positive and cut, since floor and lround are library calls, most of the cost of placing a
// thousand points.
int rounded(double v) {
  constexpr int Far = 1 << 20;
  if (std::isnan(v)) return -Far;
  return static_cast<int>(std::clamp(v, -1.0 * Far, 1.0 * Far) + (Far + 0.5)) - Far;
}

// The points lit by the line and the points plotted, cell by cell: a cell's halves as two bits
// (1 the upper point, 2 the lower), its plotted points counted up to two.
struct Canvas {
  std::array<std::array<std::uint8_t, PlotRows>, PlotColumns> halves{};
  std::array<std::array<std::uint8_t, PlotRows>, PlotColumns> points{};  // 2: two or more

  void light(int column, int row) {
    if (column >= 0 && column < PlotColumns && row >= 0 && row <= LastPointRow)
      halves[static_cast<std::size_t>(column)][static_cast<std::size_t>(row / 2)] |=
          static_cast<std::uint8_t>(1 << (row % 2));
  }
  // The points from row a to row b in one column, clipped at the frame.
  void light_run(int column, int a, int b) {
    const int top = std::max(std::min(a, b), 0);
    const int bottom = std::min(std::max(a, b), LastPointRow);
    for (int row = top; row <= bottom; ++row) light(column, row);
  }
  // Points over the line: one table by the count and the halves, so that a cell is no branch.
  std::uint8_t glyph(int column, int row) const {
    static constexpr std::uint8_t Glyphs[3][4] = {
        {' ', UpperHalf, LowerHalf, FullBlock},
        {PointMark, PointMark, PointMark, PointMark},
        {PointsMark, PointsMark, PointsMark, PointsMark},
    };
    const auto c = static_cast<std::size_t>(column);
    const auto r = static_cast<std::size_t>(row);
    return Glyphs[points[c][r]][halves[c][r]];
  }
};

// The curve sample by sample: each sample's point, and between two joined samples more than a
// point apart the points from one to the other, the first half of the run in the left column and
// the rest in the right, so that the line has no hole and no point twice.
void draw_curve(Canvas& canvas, const std::vector<double>& curve, const PlotAxis& y_axis) {
  const int count = std::min(static_cast<int>(curve.size()), PlotColumns);
  // Far outside the frame a row is as good as the edge beyond it; the runs stay short.
  const auto row_of = [&y_axis](double y) {
    return rounded(std::clamp(point_row(y_axis, y), -1.0, LastPointRow + 1.0));
  };
  for (int c = 0; c < count; ++c) {
    const double y = curve[static_cast<std::size_t>(c)];
    if (!std::isfinite(y)) continue;
    const int row = row_of(y);
    canvas.light(c, row);
    if (c + 1 >= count) continue;
    const double next = curve[static_cast<std::size_t>(c + 1)];
    if (!joins(y, next, y_axis)) continue;
    const int rise = row_of(next) - row;
    if (std::abs(rise) < 2) continue;
    const int step = rise > 0 ? 1 : -1;
    const int half = rise / 2;
    canvas.light_run(c, row, row + half);
    canvas.light_run(c + 1, row + half + step, row + rise);
  }
}

void draw_points(Canvas& canvas, const PlotFigure& figure, const PlotAxis& y_axis) {
  const PlotAxis& x_axis = figure.x_axis;
  const double columns_per_x = (PlotColumns - 1) / (x_axis.high - x_axis.low);
  const double rows_per_y = LastPointRow / (y_axis.high - y_axis.low);
  std::uint8_t* counts = &canvas.points[0][0];
  // Points in a row that fall in one cell (data in order often do) are counted apart and added
  // once, so that the counts are not read back and written for every point.
  int cell = -1;
  int run = 0;
  for (const PlotPoint& p : figure.points) {
    // Not finite: a gap. The comparisons are false for not-a-number too.
    const double column = (p.x - x_axis.low) * columns_per_x;
    const double row = (y_axis.high - p.y) * rows_per_y;
    // One branch for the four tests (& rather than &&): a point is a few instructions.
    const bool inside =
        (column > -0.5) & (column < PlotColumns - 0.5) & (row > -0.5) & (row < LastPointRow + 0.5);
    if (!inside) continue;
    // Both are above -0.5 here: cutting after adding a half rounds them.
    const int here = static_cast<int>(column + 0.5) * PlotRows +
                     static_cast<int>(static_cast<unsigned>(row + 0.5) / 2);
    if (here != cell) {
      if (cell >= 0) counts[cell] = static_cast<std::uint8_t>(std::min(counts[cell] + run, 2));
      cell = here;
      run = 0;
    }
    ++run;
  }
  if (cell >= 0) counts[cell] = static_cast<std::uint8_t>(std::min(counts[cell] + run, 2));
}

void draw_y_axis(TextScreen& screen, std::uint8_t attrib, const PlotAxis& y_axis) {
  for (int row = PlotTop; row < PlotAxisRow; ++row)
    screen.write_cell(row, YAxisColumn, 0xB3, attrib);
  for (const AxisTick& tick : y_axis.ticks) {
    const int point = rounded(point_row(y_axis, tick.value));
    if (point < 0 || point > LastPointRow) continue;
    const int row = PlotTop + point / 2;
    screen.write_cell(row, YAxisColumn, 0xB4, attrib);
    // A label cut short would read as another number: one that does not fit is left out.
    const int size = static_cast<int>(tick.label.size());
    if (size > PlotYLabelWidth) continue;
    write_clipped(screen, row, YAxisColumn - 1 - size, tick.label, YAxisColumn - 2);
  }
}

void draw_x_axis(TextScreen& screen, std::uint8_t attrib, const PlotAxis& x_axis) {
  screen.write_cell(PlotAxisRow, YAxisColumn, 0xC0, attrib);
  for (int c = 0; c < PlotColumns; ++c) screen.write_cell(PlotAxisRow, PlotLeft + c, 0xC4, attrib);
  int free_from = LabelsLeft;  // labels never overlap: one that would is left out
  for (const AxisTick& tick : x_axis.ticks) {
    const int column = rounded(column_of(x_axis, tick.value));
    if (column < 0 || column >= PlotColumns) continue;
    screen.write_cell(PlotAxisRow, PlotLeft + column, 0xC2, attrib);
    const int size = static_cast<int>(tick.label.size());
    const int start = std::max(PlotLeft + column - size / 2, LabelsLeft);
    if (start < free_from || start + size - 1 > InsideRight) continue;
    write_clipped(screen, PlotLabelRow, start, tick.label, InsideRight);
    free_from = start + size + 1;
  }
}

// Where a joined curve meets zero, the column of the sample nearer to it.
void mark_zero_crossings(TextScreen& screen, std::uint8_t attrib, const PlotFigure& figure,
                         const PlotAxis& y_axis) {
  const std::vector<double>& curve = figure.curve;
  const int count = std::min(static_cast<int>(curve.size()), PlotColumns);
  for (int c = 0; c < count; ++c) {
    const double y = curve[static_cast<std::size_t>(c)];
    if (y == 0) screen.write_cell(PlotAxisRow, PlotLeft + c, ZeroCrossingMark, attrib);
    if (c + 1 >= count) continue;
    const double next = curve[static_cast<std::size_t>(c + 1)];
    if (!joins(y, next, y_axis) || !((y < 0 && next > 0) || (y > 0 && next < 0))) continue;
    const int at = std::abs(y) <= std::abs(next) ? c : c + 1;
    screen.write_cell(PlotAxisRow, PlotLeft + at, ZeroCrossingMark, attrib);
  }
}

}  // namespace

PointRanges point_ranges(std::span<const PlotPoint> points) {
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  constexpr double Largest = std::numeric_limits<double>::max();
  // In locals and without branches, a value that is not finite counting as none: this loop is
  // most of the cost of opening a plot of a thousand points.
  double x_low = Infinity;
  double x_high = -Infinity;
  double y_low = Infinity;
  double y_high = -Infinity;
  for (const PlotPoint& p : points) {
    const bool x_finite = std::abs(p.x) <= Largest;  // false for not-a-number too
    const bool y_finite = std::abs(p.y) <= Largest;
    x_low = std::min(x_low, x_finite ? p.x : Infinity);
    x_high = std::max(x_high, x_finite ? p.x : -Infinity);
    y_low = std::min(y_low, y_finite ? p.y : Infinity);
    y_high = std::max(y_high, y_finite ? p.y : -Infinity);
  }
  return {range_between(x_low, x_high), range_between(y_low, y_high)};
}

PlotAxis y_axis_between(double low, double high) {
  return nice_axis(low, high, AxisEnds::WidenedToTicks, PlotYLabelWidth);
}

double column_x(const PlotAxis& x_axis, int column) {
  if (column >= PlotColumns - 1) return x_axis.high;  // the end exactly, not a rounding of it
  return x_axis.low + (x_axis.high - x_axis.low) * column / (PlotColumns - 1);
}

std::optional<PlotAxis> zoomed_y_axis(ValueRange data, int zoom) {
  const double middle = data.low / 2 + data.high / 2;
  const double half = std::ldexp(data.high / 2 - data.low / 2, -zoom);
  const double low = middle - half;
  const double high = middle + half;
  // A few thousand steps of a double's last digit at least, so that every row has its own value.
  constexpr double Narrowest = 1e-12;
  if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(high - low) ||
      !(high - low > Narrowest * std::max(std::abs(low), std::abs(high))))
    return std::nullopt;
  PlotAxis axis = y_axis_between(low, high);
  if (!std::isfinite(axis.high - axis.low)) return std::nullopt;
  return axis;
}

bool joins(double a, double b, const PlotAxis& y_axis) {
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  if (!((a < 0 && b > 0) || (a > 0 && b < 0))) return true;
  const double ra = point_row(y_axis, a);
  const double rb = point_row(y_axis, b);
  const bool a_top = ra <= EdgePoints, a_bottom = ra >= LastPointRow - EdgePoints;
  const bool b_top = rb <= EdgePoints, b_bottom = rb >= LastPointRow - EdgePoints;
  return !((a_top && b_bottom) || (a_bottom && b_top));
}

void draw_plot(TextScreen& screen, std::uint8_t attrib, Cell fill, const PlotFigure& figure,
               const PlotAxis& y_axis, int cursor) {
  screen.set_attrib(attrib);
  screen.fill(PlotBox, fill);
  screen.frame(PlotBox, attrib);
  write_clipped(screen, PlotBox.top, PlotBox.left + 3, " Plot: " + figure.title + " ", InsideRight);
  if (!figure.footer.empty())
    write_clipped(screen, PlotBox.bottom, PlotBox.left + 3, " " + figure.footer + " ", InsideRight);
  draw_y_axis(screen, attrib, y_axis);
  draw_x_axis(screen, attrib, figure.x_axis);
  if (figure.marks_zero_crossings) mark_zero_crossings(screen, attrib, figure, y_axis);
  if (figure.has_cursor && cursor >= 0 && cursor < PlotColumns)
    screen.write_cell(PlotAxisRow, PlotLeft + cursor, CursorMark, attrib);

  Canvas canvas;
  draw_curve(canvas, figure.curve, y_axis);
  draw_points(canvas, figure, y_axis);
  std::array<Cell, PlotColumns> cells;
  for (int row = 0; row < PlotRows; ++row) {
    for (int c = 0; c < PlotColumns; ++c)
      cells[static_cast<std::size_t>(c)] = Cell{canvas.glyph(c, row), attrib};
    screen.write_cells(PlotTop + row, PlotLeft, cells);
  }

  std::vector<std::string> lines;
  if (figure.number_text)
    lines.push_back("x: " + figure.number_text(figure.x_axis.low) + " to " +
                    figure.number_text(figure.x_axis.high) + "   y: " +
                    figure.number_text(y_axis.low) + " to " + figure.number_text(y_axis.high));
  lines.insert(lines.end(), figure.notes.begin(), figure.notes.end());
  for (int i = 0; i < PlotNoteLines && i < static_cast<int>(lines.size()); ++i)
    write_clipped(screen, PlotNoteRow + i, LabelsLeft + 1, lines[static_cast<std::size_t>(i)],
                  InsideRight);
}

void run_plot_window(const DialogView& view, PlotSubject& subject) {
  TextScreen& screen = view.screen;
  DialogWait wait(view, DialogWait::CountedAsWindow);  // the clock stays still meanwhile
  std::vector<std::uint8_t> covered = screen.save(PlotBox);
  int zoom = 0;
  int cursor = PlotColumns / 2;
  PlotFigure figure = subject.figure(cursor);
  // A figure's own range draws unless its ends are a double's largest: then as nice_axis has it.
  const auto y_axis_of = [](const PlotFigure& f, int z) {
    if (std::optional<PlotAxis> zoomed = zoomed_y_axis(f.y_data, z)) return *std::move(zoomed);
    return y_axis_between(f.y_data.low, f.y_data.high);
  };
  PlotAxis y_axis = y_axis_of(figure, zoom);
  const auto draw = [&] {
    draw_plot(screen, view.menu_attrib, view.menu_cell, figure, y_axis, cursor);
  };
  draw();
  for (;;) {
    KeyCode key = 0;
    if (const std::optional<KeyCode> ahead = subject.key_typed_ahead()) {
      key = *ahead;
    } else {
      const InputEvent input = wait.next_input();
      if (!input.is_key()) continue;  // a click, a paste or the wheel does nothing here
      key = input.key;
    }
    if (key == keys::Escape) break;
    bool refused = false;
    int zoomed = zoom;
    std::optional<PlotAxis> zoomed_axis;  // a zoom's: the figure itself stays as it is
    if (key == keys::Tab) {
      refused = !subject.switch_plot();
      if (!refused) zoomed = 0;
    } else if (key == '+' || key == '-') {
      // Past what doubles can show, the range stays as it is.
      zoomed += key == '+' ? 1 : -1;
      zoomed_axis = zoomed_y_axis(figure.y_data, zoomed);
      refused = !zoomed_axis;
    } else if (figure.has_cursor && (key == keys::Left || key == keys::Right)) {
      const int moved = std::clamp(cursor + (key == keys::Left ? -1 : 1), 0, PlotColumns - 1);
      refused = moved == cursor;
      cursor = moved;
    } else if (key == keys::Enter && subject.can_enter(cursor)) {
      screen.restore(PlotBox, covered);
      subject.enter(cursor);
      covered = screen.save(PlotBox);
    } else {
      refused = true;
    }
    if (refused) {
      view.platform.sound(RefusalTone);
      continue;
    }
    zoom = zoomed;
    if (zoomed_axis) {
      y_axis = *std::move(zoomed_axis);
    } else {
      figure = subject.figure(cursor);
      y_axis = y_axis_of(figure, zoom);
    }
    draw();
  }
  screen.restore(PlotBox, covered);
  screen.set_attrib(view.main_attrib);
}

}  // namespace velmor

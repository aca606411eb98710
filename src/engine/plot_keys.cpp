// The plot window's two plots, made from the calculator; a program's plotted on copies of it.
#include "engine/plot_keys.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "engine/dispatch.h"
#include "engine/keystroke_programs.h"
#include "engine/plot_play.h"
#include "ops/statistics.h"
#include "state/shown_number.h"

namespace velmor {

namespace {

constexpr int XStack = 0;
constexpr int YStack = 1;

// A value in the current number format, as the statistics window shows it; a refusal of an
// integer format is not the user's error here.
std::function<std::string(double)> number_text(const Calculator& calc) {
  return [settings = calc.settings, run = calc.run](double v) mutable {
    return shown_number(settings, run, v, settings.signif);
  };
}

std::string slot_name(int slot) { return "P" + std::to_string(slot); }

// The values a program gave for the columns of an interval.
struct ProgramPlot {
  int slot = 0;
  PlotAxis x_axis;
  std::vector<double> xs;
  ProgramSamples samples;
};

// The plot window over the calculator: which plot shows, and the program's values once played.
class PlotSession final : public PlotSubject {
 public:
  explicit PlotSession(Calculator& calc) : calc_(calc) {}

  // Plays the slot over the interval; false when it cannot be plotted (an empty slot, an end
  // that is not finite: the tone) or when the user stopped it (Escape: nothing more).
  bool open_program(int slot) {
    const std::optional<PlotAxis> interval = program_interval(calc_);
    if (calc_.programs.slots[static_cast<std::size_t>(slot)].empty() || !interval) {
      calc_.platform.sound(RefusalTone);
      return false;
    }
    ProgramPlot plot{slot, *interval, {}, {}};
    for (int c = 0; c < PlotColumns; ++c) plot.xs.push_back(column_x(plot.x_axis, c));
    plot.samples = sample_program(calc_, slot, plot.xs, [this] { return stop_requested(); });
    if (plot.samples.stopped) return false;
    calc_.plotted_slot = slot;
    program_ = std::move(plot);
    showing_program_ = true;
    return true;
  }
  void open_statistics() { showing_program_ = false; }

  PlotFigure figure(int cursor) override {
    PlotFigure f = showing_program_ ? program_figure(cursor) : statistics_figure(calc_);
    f.footer = showing_program_
                   ? "Esc: close  Tab: statistics  + -: y range  \x1B\x1A: move  Enter: into X"
                   : "Esc: close  Tab: program plot  + -: y range";
    return f;
  }

  bool switch_plot() override {
    if (showing_program_) {
      showing_program_ = false;
      return true;
    }
    if (program_) {
      showing_program_ = true;
      return true;
    }
    // The slot plotted last in this run, over the interval as the stack stands now.
    return calc_.plotted_slot && open_program(*calc_.plotted_slot);
  }

  bool can_enter(int cursor) override {
    return showing_program_ && !program_->samples.failed[static_cast<std::size_t>(cursor)];
  }

  // x and then f(x) onto the stack, f(x) in X: one step of undo and the trail line "Plot P3".
  void enter(int cursor) override {
    const auto column = static_cast<std::size_t>(cursor);
    Complex x = ZeroValue;
    Complex y = ZeroValue;
    calc_.active(x) = program_->xs[column];
    calc_.active(y) = program_->samples.y[column];
    std::string description = "Plot " + slot_name(program_->slot);
    description.resize(DescriptionWidth, ' ');
    const ChosenOperation push_both{true, [&](Operation& op) {
                                      op.description += description;
                                      op.stacks.entry(0) = x;
                                      op.stacks.push(y);
                                      op.x = y;
                                      op.changed(RepaintStackWindow);
                                    }};
    dispatch_key(calc_, keys::CtrlG, &push_both);
  }

  std::optional<KeyCode> key_typed_ahead() override {
    if (typed_ahead_.empty()) return std::nullopt;
    const KeyCode key = typed_ahead_.front();
    typed_ahead_.pop_front();
    return key;
  }

 private:
  // Escape typed while the program is played stops the plot; the other keys typed meanwhile
  // are kept for the window. Keys a play of the user's gives are its own, never read here.
  bool stop_requested() {
    if (calc_.programs.playing()) return false;
    while (calc_.platform.key_waiting()) {
      const InputEvent input = calc_.platform.wait_input();
      if (input.is_key(keys::Escape)) return true;
      if (input.is_key()) typed_ahead_.push_back(input.key);
    }
    return false;
  }

  PlotFigure program_figure(int cursor) const {
    const ProgramPlot& plot = *program_;
    PlotFigure f;
    f.title = slot_name(plot.slot);
    f.x_axis = plot.x_axis;
    f.curve = plot.samples.y;
    f.y_data = finite_range(f.curve);
    f.marks_zero_crossings = true;
    f.has_cursor = true;
    f.number_text = number_text(calc_);
    const int failures = plot.samples.failures;
    if (failures > 0)
      f.notes.push_back(std::to_string(failures) + " of " + std::to_string(PlotColumns) +
                        " columns failed");
    const auto column = static_cast<std::size_t>(cursor);
    const std::string at = "x = " + f.number_text(plot.xs[column]);
    f.notes.push_back(plot.samples.failed[column]
                          ? at + "   the program failed here"
                          : at + "   f(x) = " + f.number_text(plot.samples.y[column]));
    return f;
  }

  Calculator& calc_;
  bool showing_program_ = false;
  std::optional<ProgramPlot> program_;
  std::deque<KeyCode> typed_ahead_;
};

// One pass over the pairs of stacks X and Y for the sums, the points and their bounds, in the
// order the statistics key sums them, so that its figures and these are the same. Apart, so that
// the bounds stay in registers while it runs (live across the calls after it, they would be
// kept in memory): this loop is most of the cost of opening the plot.
[[gnu::noinline]] PointBounds gather_pairs(const StackSet& stacks, bool imaginary,
                                           StatisticsSummary& s, PlotPoint* points) {
  const int count = stacks.top_of(XStack) + 1;
  // The part the mode shows, chosen once rather than at every pair.
  double Complex::*const part = imaginary ? &Complex::im : &Complex::re;
  double x_low = PointBounds::Infinity;
  double x_high = -PointBounds::Infinity;
  double y_low = PointBounds::Infinity;
  double y_high = -PointBounds::Infinity;
  for (int i = 0; i < count; ++i) {
    const Complex& x = stacks.entry_of(XStack, i);
    const Complex& y = stacks.entry_of(YStack, i);
    const PlotPoint p{x.*part, y.*part};
    add_pair(s, p.x, p.y);
    x_low = std::min(x_low, p.x);
    x_high = std::max(x_high, p.x);
    y_low = std::min(y_low, p.y);
    y_high = std::max(y_high, p.y);
    points[i] = p;
  }
  return {x_low, x_high, y_low, y_high};
}

}  // namespace

PlotFigure statistics_figure(Calculator& calc) {
  PlotFigure f;
  f.title = "statistics";
  // Read only: a writable entry would count as changed for the next undo level.
  const StackSet& stacks = calc.stacks;
  const int count = stacks.top_of(XStack) + 1;
  f.points.resize(static_cast<std::size_t>(count));
  StatisticsSummary s;
  const PointBounds bounds = gather_pairs(stacks, calc.run.imaginary_mode, s, f.points.data());
  complete_summary(s, count);
  const PointRanges ranges = bounds.all_finite() ? bounds.ranges() : point_ranges(f.points);
  f.x_axis = nice_axis(ranges.x.low, ranges.x.high);
  f.y_data = ranges.y;
  f.number_text = number_text(calc);
  const auto& text = f.number_text;
  f.notes.push_back("n = " + std::to_string(count) + "   slope = " + text(s.slope) +
                    "   intercept = " + text(s.intercept) + "   r = " + text(s.r));
  if (count == 1) {
    f.notes.push_back("One point: no line through it");
  } else if (!std::isfinite(s.slope) || !std::isfinite(s.intercept)) {
    f.notes.push_back("A value is not finite: no line");
  } else if (!(s.dx > 0)) {
    f.notes.push_back("All x values are equal: no line");
  } else {
    for (int c = 0; c < PlotColumns; ++c)
      f.curve.push_back(s.slope * column_x(f.x_axis, c) + s.intercept);
  }
  return f;
}

std::optional<PlotAxis> program_interval(const Calculator& calc) {
  const double x = calc.active(calc.stacks.entry(0));
  const double y = calc.active(calc.stacks.entry(1));
  if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  double low = std::min(x, y);
  double high = std::max(x, y);
  if (low == high) {
    low -= 1;
    high += 1;
  }
  return nice_axis(low, high, AxisEnds::AsGiven);
}

void plot_key(Calculator& calc) {
  // A front end that speaks in lines has no cells to plot in: it says the statistics fit.
  if (calc.platform.speaks_lines()) {
    for (const std::string& note : statistics_figure(calc).notes) calc.platform.say(note);
    return;
  }
  const std::optional<KeyCode> choice = read_asked_key(calc, "PLOT ?");
  if (!choice) return;
  PlotSession session(calc);
  if (*choice == 's') {
    session.open_statistics();
  } else if (*choice >= '0' && *choice <= '9') {
    if (!session.open_program(*choice - '0')) return;
  } else {
    return;
  }
  run_plot_window(dialog_view(calc), session);
}

}  // namespace velmor

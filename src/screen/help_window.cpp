// The help window: framed pages of text over the screen, turned by PgDn, PgUp and the wheel, closed
// by any other key or a click.
#include "screen/help_window.h"

#include <algorithm>
#include <utility>

#include "screen/screen_text.h"

namespace velmor {

namespace {

// The title and the footer are written into the border rows, so they may run up to this column and
// leave the corner cell beyond it alone. Page lines stop one column earlier: from HelpTextColumn 4
// to 75, which is exactly HelpTextWidth, 72 cells.
constexpr int InsideRight = HelpBox.right - 1;
constexpr std::string_view Title = " Velmor help ";
constexpr int TitleColumn = HelpBox.left + 3;
constexpr int FooterColumn = HelpBox.left + 3;
constexpr int ColumnGap = 3;  // blanks between two columns of the key list

// Empty text gives one empty line, and a '\n' at the very end adds an empty last line, so the
// result always holds at least one line.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

// The heading, then the keys in as many columns as the width takes, read down each column;
// "F1 or ?": keys next to each other that do the same thing share one place.
std::vector<std::string> key_list(std::string_view heading, std::span<const HelpKey> keys) {
  std::vector<std::string> lines = lines_of(heading);
  std::vector<std::pair<std::string, std::string_view>> listed;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::string names(keys[i].name);
    // Only neighbours are merged: undo, redo, undo stays three entries. The inner loop moves i
    // itself, so the outer loop goes on after the last key merged.
    while (i + 1 < keys.size() && keys[i + 1].does == keys[i].does)
      names += " or " + std::string(keys[++i].name);
    listed.emplace_back(std::move(names), keys[i].does);
  }
  if (listed.empty()) return lines;
  std::size_t name_width = 0;
  std::size_t cell_width = 0;
  for (const auto& [names, does] : listed) name_width = std::max(name_width, names.size());
  // A cell is two blanks, the names padded to the longest, two blanks and the description. The
  // widest cell sets the width of every column, so the descriptions line up.
  for (const auto& [names, does] : listed)
    cell_width = std::max(cell_width, 2 + name_width + 2 + does.size());
  // The last column needs no gap after it, hence the gap added to the width as well. With cells of
  // 31, (72 + 3) / (31 + 3) gives 2 columns, 65 characters in all. A cell too wide for the line
  // still gets one column, which also keeps the next division from being by zero.
  const std::size_t columns =
      std::max<std::size_t>(1, (HelpTextWidth + ColumnGap) / (cell_width + ColumnGap));
  // Rounded up, so that 7 entries in 2 columns take 4 rows: entries 0 to 3 on the left, 4 to 6 on
  // the right.
  const std::size_t rows = (listed.size() + columns - 1) / columns;
  for (std::size_t row = 0; row < rows; ++row) {
    std::string line;
    for (std::size_t column = 0; column < columns; ++column) {
      const std::size_t i = column * rows + row;
      // Only the end of the last columns can be missing, and any column further right would have a
      // still higher index, so the row is finished.
      if (i >= listed.size()) break;
      if (column > 0) line.resize(column * (cell_width + ColumnGap), ' ');
      std::string cell = "  " + listed[i].first;
      cell.resize(2 + name_width + 2, ' ');
      line += cell + std::string(listed[i].second);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

void draw_page(const DialogView& view, const std::vector<HelpPage>& pages, std::size_t page) {
  TextScreen& screen = view.screen;
  // The fill wipes the page shown before, whose lines may be longer or more numerous. The title
  // and footer come after the frame because they overwrite parts of its border.
  screen.fill(HelpBox, view.menu_cell);
  screen.frame(HelpBox, view.menu_attrib);
  write_clipped(screen, HelpBox.top, TitleColumn, Title, InsideRight);
  int row = HelpBox.top + 1;
  for (const std::string& line : pages[page])
    write_clipped(screen, row++, HelpTextColumn, line, InsideRight - 1);
  const std::string footer = " Page " + std::to_string(page + 1) + " of " +
                             std::to_string(pages.size()) +
                             " \xFA PgDn, PgUp: turn the page \xFA any other key closes ";
  write_clipped(screen, HelpBox.bottom, FooterColumn, footer, InsideRight);
}

}  // namespace

std::vector<HelpPage> help_pages(std::span<const HelpParagraph> paragraphs,
                                 std::span<const HelpKey> keys,
                                 std::span<const std::string> programs) {
  std::vector<HelpPage> pages(1);
  for (const HelpParagraph& paragraph : paragraphs) {
    std::vector<std::string> lines = paragraph.kind == HelpParagraph::KeyList
                                         ? key_list(paragraph.text, keys)
                                         : lines_of(paragraph.text);
    if (paragraph.kind == HelpParagraph::ProgramList && !programs.empty()) {
      lines.emplace_back();
      lines.insert(lines.end(), programs.begin(), programs.end());
    }
    HelpPage* page = &pages.back();
    const std::size_t needed = lines.size() + (page->empty() ? 0 : 1);
    const bool full = page->size() + needed > static_cast<std::size_t>(HelpPageRows);
    if (!page->empty() && (full || paragraph.start == HelpParagraph::OnANewPage))
      page = &pages.emplace_back();
    if (!page->empty()) page->emplace_back();
    // A paragraph longer than a page (a long key list) goes on over the next pages.
    for (std::string& line : lines) {
      if (page->size() == static_cast<std::size_t>(HelpPageRows)) page = &pages.emplace_back();
      page->push_back(std::move(line));
    }
  }
  return pages;
}

void show_help(const DialogView& view, std::span<const HelpKey> keys,
               std::span<const std::string> programs) {
  TextScreen& screen = view.screen;
  const std::vector<HelpPage> pages = help_pages(help_paragraphs(), keys, programs);
  DialogWait wait(view, DialogWait::CountedAsWindow);  // the clock stays still meanwhile
  screen.set_attrib(view.menu_attrib);
  const std::vector<std::uint8_t> covered = screen.save(HelpBox);
  std::size_t page = 0;
  // Each page's text as the platform is told of it, with its place said in plain words.
  const auto tell = [&] {
    std::vector<std::string> lines = pages[page];
    lines.push_back("Page " + std::to_string(page + 1) + " of " + std::to_string(pages.size()) +
                    ": PgDn, PgUp turn the page, any other key closes");
    view.platform.window_opened(WindowKind::Help, lines);
  };
  draw_page(view, pages, page);
  tell();

  for (;;) {
    const InputEvent input = wait.next_input();
    int turn = 0;
    if (input.kind == InputEvent::Kind::Paste) continue;  // a paste is not a key
    if (input.kind == InputEvent::Kind::Wheel) {
      turn = input.wheel;
    } else if (input.is_key(keys::PageDown)) {
      turn = 1;
    } else if (input.is_key(keys::PageUp)) {
      turn = -1;
    } else {
      break;
    }
    const std::size_t turned =
        turn > 0 ? std::min(page + 1, pages.size() - 1) : (page == 0 ? 0 : page - 1);
    if (turned == page) continue;
    view.platform.window_closed();
    draw_page(view, pages, page = turned);
    tell();
  }

  view.platform.window_closed();
  screen.restore(HelpBox, covered);
  screen.set_attrib(view.main_attrib);
}

}  // namespace velmor

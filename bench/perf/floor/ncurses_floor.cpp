// velmor_floor: the least a curses program does to show a full 80 x 25 screen: takes the
// terminal, fills every cell, refreshes once and waits for a key. velmor_perf starts it beside
// the calculator so that the calculator's start-up is read against what curses itself costs.
// With --keys it goes on after the first key: each key typed is drawn in one cell and shown
// (a refresh), until Escape, the floor a key on the screen is read against.
#include <clocale>
#include <cstring>

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>

#include "perf/floor/floor_pattern.h"

int main(int argc, char** argv) {
  const bool keys = argc > 1 && std::strcmp(argv[1], "--keys") == 0;
  std::setlocale(LC_CTYPE, "");
  initscr();
  raw();
  noecho();
  for (int row = 0; row < velmor::FloorRows; ++row)
    for (int column = 0; column < velmor::FloorColumns; ++column) {
      const wchar_t text[2] = {velmor::floor_glyph(row, column), L'\0'};
      cchar_t cell;
      setcchar(&cell, text, A_NORMAL, 0, nullptr);
      mvadd_wch(row, column, &cell);
    }
  refresh();
  for (int key = getch(); keys && key != 27 && key != ERR; key = getch()) {
    mvaddch(velmor::FloorKeyRow, velmor::FloorKeyColumn, static_cast<chtype>(key));
    refresh();
  }
  endwin();
  return 0;
}

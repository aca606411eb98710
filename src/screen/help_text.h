// The help window's text: one entry a paragraph, laid out on its pages in order.
#pragma once
#include <span>
#include <string_view>

namespace velmor {

// The inside of the help window: 20 rows of 72 characters, so that a page fits 80 x 24.
inline constexpr int HelpPageRows = 20;
inline constexpr int HelpTextWidth = 72;

struct HelpParagraph {
  enum Kind : bool { Text, KeyList };
  enum Start : bool { AfterTheLast, OnANewPage };
  // Lines of at most HelpTextWidth characters, '\n' between two; a KeyList paragraph is only
  // its heading, the keys follow from their table.
  std::string_view text;
  Kind kind = Text;
  // A paragraph stays whole on one page; the next page begins when it does not fit, or here.
  Start start = AfterTheLast;
};

// The paragraphs in the order the pages show them. A topic of its own is one more entry.
std::span<const HelpParagraph> help_paragraphs();

}  // namespace velmor

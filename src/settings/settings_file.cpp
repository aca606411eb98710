// The settings file VELMOR.INI: its key/value tokens read over the settings, and its 13 lines.
#include "settings/settings_file.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "numtext/character_classes.h"
namespace velmor {
namespace {

// Tokens are held in 40-character fields: longer ones keep their first 39 characters.
constexpr std::size_t TokenLimit = 39;

// Walks the text token by token, as "%s" reads them.
class Tokens {
 public:
  explicit Tokens(std::string_view text) : text_(text) {}

  // The next token cut to TokenLimit, or false at the end of the text.
  bool next(std::string_view& token) {
    while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
    if (pos_ == text_.size()) return false;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !is_space(text_[pos_])) ++pos_;
    token = text_.substr(start, std::min(pos_ - start, TokenLimit));
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// A decimal integer as the file holds it: leading blanks, a sign, digits up to the first other
// character; longer numbers wrap round modulo 65536.
std::int16_t read_int16_wrapping(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_space(text[i])) ++i;
  const bool negative = take_sign(text, i);
  std::uint16_t value = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(text[i] - '0'));
  }
  if (negative) value = static_cast<std::uint16_t>(0u - value);
  return static_cast<std::int16_t>(value);
}

struct IntegerKey {
  const char* name;
  std::int16_t Settings::*field;
};

// The integer settings in file order; back_char is written between back_attrib and want_clock.
constexpr IntegerKey LeadingKeys[] = {
    {"stack_max", &Settings::stack_max},     {"number_format", &Settings::number_format},
    {"signif", &Settings::signif},           {"plussign", &Settings::plussign},
    {"main_attrib", &Settings::main_attrib}, {"shift_attrib", &Settings::shift_attrib},
    {"alt_attrib", &Settings::alt_attrib},   {"stack_max_attrib", &Settings::stack_max_attrib},
    {"menu_attrib", &Settings::menu_attrib}, {"back_attrib", &Settings::back_attrib},
};
constexpr IntegerKey TrailingKeys[] = {
    {"want_clock", &Settings::want_clock},
    {"deg_mode", &Settings::deg_mode},
};
constexpr std::string_view BackCharKey = "back_char";

void store_integer(Settings& settings, std::string_view key, std::string_view value) {
  for (const auto& keys :
       {std::span<const IntegerKey>(LeadingKeys), std::span<const IntegerKey>(TrailingKeys)}) {
    for (const IntegerKey& k : keys) {
      if (key == k.name) {
        settings.*k.field = read_int16_wrapping(value);
        return;
      }
    }
  }
}

void append_line(std::string& text, const IntegerKey& key, const Settings& settings) {
  text += key.name;
  text += ' ';
  text += std::to_string(settings.*key.field);
  text += '\n';
}

}  // namespace

void load_settings(Settings& settings, std::string_view contents) {
  Tokens tokens(contents);
  std::string_view key;
  std::string_view value;
  // A key left without a value at the very end sets nothing.
  while (tokens.next(key) && tokens.next(value)) {
    if (key == BackCharKey) {
      settings.back_char = static_cast<std::uint8_t>(value.front());
    } else {
      store_integer(settings, key, value);
    }
  }
}

std::string settings_text(const Settings& settings) {
  std::string text;
  for (const IntegerKey& k : LeadingKeys) append_line(text, k, settings);
  text += BackCharKey;
  text += ' ';
  text += static_cast<char>(settings.back_char);
  text += '\n';
  for (const IntegerKey& k : TrailingKeys) append_line(text, k, settings);
  return text;
}

}  // namespace velmor

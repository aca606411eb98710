// The terminal's own key strings, read from its terminfo description, and the one table of the
// alternate forms terminals send whatever their description says.
#include "keys/key_strings.h"

#include <string>

#include "keys/terminfo_strings.h"

namespace velmor {

namespace {

TerminalKey with(TerminalKey k, long modifier) {
  const long bits = modifier - 1;
  k.shift = (bits & 1) != 0;
  k.alt = (bits & 2) != 0;
  k.ctrl = (bits & 4) != 0;
  return k;
}

std::optional<TerminalKey> no_key() { return std::nullopt; }

// The VT100 and VT220 keypad in application mode: the keypad's keys, whatever other key a
// description names with these strings (vt100 gives its keypad's 4 to 8 and "," as kf5-kf10).
std::vector<KeyStrings::Entry> application_keypad_forms() {
  std::vector<KeyStrings::Entry> table = {
      {"\x1bOM", named_key(NamedKey::Enter)}, {"\x1bOj", character_key('*')},
      {"\x1bOk", character_key('+')},         {"\x1bOl", character_key(',')},
      {"\x1bOm", character_key('-')},         {"\x1bOn", character_key('.')},
      {"\x1bOo", character_key('/')},         {"\x1bOX", character_key('=')},
  };
  for (char digit = '0'; digit <= '9'; ++digit)
    table.push_back(
        {std::string("\x1bO") + static_cast<char>('p' + (digit - '0')), character_key(digit)});
  return table;
}

const std::vector<KeyStrings::Entry>& application_keypad() {
  static const std::vector<KeyStrings::Entry> table = application_keypad_forms();
  return table;
}

std::vector<KeyStrings::Entry> alternate_forms() {
  std::vector<KeyStrings::Entry> table = {
      // The Linux console's F1 to F5.
      {"\x1b[[A", function_key(1)},
      {"\x1b[[B", function_key(2)},
      {"\x1b[[C", function_key(3)},
      {"\x1b[[D", function_key(4)},
      {"\x1b[[E", function_key(5)},
      // rxvt: the cursor keys with Ctrl in SS3 form, with Shift in CSI form.
      {"\x1bOa", with(named_key(NamedKey::Up), 5)},
      {"\x1bOb", with(named_key(NamedKey::Down), 5)},
      {"\x1bOc", with(named_key(NamedKey::Right), 5)},
      {"\x1bOd", with(named_key(NamedKey::Left), 5)},
      {"\x1b[a", named_key(NamedKey::Up, true)},
      {"\x1b[b", named_key(NamedKey::Down, true)},
      {"\x1b[c", named_key(NamedKey::Right, true)},
      {"\x1b[d", named_key(NamedKey::Left, true)},
      // The keypad's middle key without Num Lock: no key here.
      {"\x1b[E", no_key()},
      {"\x1b[G", no_key()},
      {"\x1bOE", no_key()},
  };
  const std::vector<KeyStrings::Entry>& keypad = application_keypad();
  table.insert(table.end(), keypad.begin(), keypad.end());
  return table;
}

const std::vector<KeyStrings::Entry>& alternates() {
  static const std::vector<KeyStrings::Entry> table = alternate_forms();
  return table;
}

// The key capabilities read from a description and the keys they are.
struct Capability {
  std::string name;
  std::optional<TerminalKey> key;
  KeyStrings::Naming naming = KeyStrings::Naming::Key;
};

std::vector<Capability> key_capabilities() {
  using Naming = KeyStrings::Naming;
  // The keypad's operator keys and Num Lock by their labels, first: the description knows
  // where its terminal puts them (putty's + sends the VT100's "," form, its Num Lock the
  // "ESC O P" of F1). Its digits are the application forms; its middle key is no key.
  std::vector<Capability> caps = {
      {"kpADD", character_key('+'), Naming::Label}, {"kpSUB", character_key('-'), Naming::Label},
      {"kpMUL", character_key('*'), Naming::Label}, {"kpDIV", character_key('/'), Naming::Label},
      {"kpDOT", character_key('.'), Naming::Label}, {"kpCMA", character_key(','), Naming::Label},
      {"kpNUM", no_key(), Naming::Label},
  };
  for (int n = 1; n <= 63; ++n) caps.push_back({"kf" + std::to_string(n), function_key(n)});
  const struct {
    const char* name;
    NamedKey key;
  } plain[] = {{"kcuu1", NamedKey::Up},     {"kcud1", NamedKey::Down},   {"kcub1", NamedKey::Left},
               {"kcuf1", NamedKey::Right},  {"khome", NamedKey::Home},   {"kend", NamedKey::End},
               {"kich1", NamedKey::Insert}, {"kdch1", NamedKey::Delete}, {"kpp", NamedKey::PageUp},
               {"knp", NamedKey::PageDown}, {"kent", NamedKey::Enter}};
  for (const auto& p : plain) caps.push_back({p.name, named_key(p.key)});
  caps.push_back({"kcbt", named_key(NamedKey::Tab, true)});
  // The keypad's corners and middle as their labels with Num Lock; the middle is no key.
  caps.push_back({"ka1", character_key('7'), Naming::Corner});
  caps.push_back({"ka3", character_key('9'), Naming::Corner});
  caps.push_back({"kb2", no_key(), Naming::Corner});
  caps.push_back({"kc1", character_key('1'), Naming::Corner});
  caps.push_back({"kc3", character_key('3'), Naming::Corner});
  // The modified editing and cursor keys: the name alone is Shift, a digit after it the
  // modifier parameter (3 Alt, 5 Ctrl, and so on).
  const struct {
    const char* stem;
    NamedKey key;
  } modified[] = {{"kUP", NamedKey::Up},        {"kDN", NamedKey::Down},
                  {"kLFT", NamedKey::Left},     {"kRIT", NamedKey::Right},
                  {"kHOM", NamedKey::Home},     {"kEND", NamedKey::End},
                  {"kIC", NamedKey::Insert},    {"kDC", NamedKey::Delete},
                  {"kNXT", NamedKey::PageDown}, {"kPRV", NamedKey::PageUp}};
  for (const auto& m : modified) {
    caps.push_back({m.stem, named_key(m.key, true)});
    for (int modifier = 2; modifier <= 8; ++modifier)
      caps.push_back({m.stem + std::to_string(modifier), with(named_key(m.key), modifier)});
  }
  return caps;
}

// Only escape sequences are matched as strings: a key that sends a plain byte is read as that
// byte anyway. Nor may a key's string take the place of a mouse report or a paste's start.
bool usable_key_string(const std::string& bytes) {
  if (bytes.size() < 2) return false;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead != 0x1B && !(lead >= 0x80 && lead <= 0x9F)) return false;
  for (const std::string_view report : {"\x1b[M", "\x1b[<", "\x1b[200~", "\x1b[201~"})
    if (report.substr(0, bytes.size()) == std::string_view(bytes).substr(0, report.size()))
      return false;
  return true;
}

KeyStrings::Found find(const std::vector<KeyStrings::Entry>& entries, std::string_view held) {
  KeyStrings::Found found;
  for (const KeyStrings::Entry& e : entries) {
    const std::string_view bytes = e.bytes;
    if (held.substr(0, bytes.size()) == bytes) {
      if (found.match != KeyStrings::Match::Whole || bytes.size() > found.length)
        found = {KeyStrings::Match::Whole, bytes.size(), e.key};
    } else if (found.match == KeyStrings::Match::None && bytes.size() > held.size() &&
               bytes.substr(0, held.size()) == held) {
      found.match = KeyStrings::Match::Prefix;
    }
  }
  return found;
}

}  // namespace

KeyStrings KeyStrings::of_terminal() {
  return of_description([](const std::string& name) { return terminfo_string(name.c_str()); });
}

KeyStrings KeyStrings::of_description(
    const std::function<std::string(const std::string&)>& string_of) {
  KeyStrings strings;
  for (const Capability& c : key_capabilities()) strings.add(string_of(c.name), c.key, c.naming);
  return strings;
}

void KeyStrings::add(std::string bytes, const std::optional<TerminalKey>& key, Naming naming) {
  if (!usable_key_string(bytes)) return;
  for (const Entry& e : own_)
    if (e.bytes == bytes) return;  // the first capability to name these bytes holds
  // The keypad's corners are named by where a PC has them; a VT100's are laid out otherwise,
  // so where such a string is one of the forms, that form names the key. An application
  // keypad form is the keypad's key whatever other key names it.
  const auto form_of = [&](const std::vector<Entry>& forms) -> const Entry* {
    for (const Entry& e : forms)
      if (e.bytes == bytes) return &e;
    return nullptr;
  };
  const Entry* form = nullptr;
  if (naming == Naming::Corner) form = form_of(alternates());
  if (naming == Naming::Key) form = form_of(application_keypad());
  own_.push_back({std::move(bytes), form != nullptr ? form->key : key});
}

KeyStrings::Found KeyStrings::match(std::string_view held) const {
  const Found own = find(own_, held);
  if (own.match == Match::Whole) return own;
  const Found alternate = find(alternates(), held);
  if (alternate.match == Match::Whole) return alternate;
  return own.match == Match::Prefix ? own : alternate;
}

}  // namespace velmor

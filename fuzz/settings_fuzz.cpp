// Fuzzes the settings reader: any bytes give settings, and writing them reads back the same.
#include <cstdlib>
#include <string_view>

#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmor::Settings settings;
  velmor::load_settings(settings, std::string_view(reinterpret_cast<const char*>(data), size));
  velmor::Settings again;
  velmor::load_settings(again, velmor::settings_text(settings));
  // back_char cannot survive as whitespace (the reader skips it), everything else must.
  const bool blank = settings.back_char <= ' ' || settings.back_char == 0x7F;
  if (settings.stack_max != again.stack_max || settings.signif != again.signif ||
      settings.number_format != again.number_format || settings.deg_mode != again.deg_mode ||
      settings.menu_attrib != again.menu_attrib || settings.want_clock != again.want_clock ||
      (!blank && settings.back_char != again.back_char))
    std::abort();
  return 0;
}

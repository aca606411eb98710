// The settings file VELMOR.INI: reading its tokens over the settings, and writing its 13 lines.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "state/settings.h"

namespace velmor {

inline constexpr const char* SettingsFileName = "VELMOR.INI";
// A settings file is a few hundred bytes; anything past this is not worth reading.
inline constexpr std::size_t SettingsFileReadLimit = std::size_t{1} << 20;

// Reads key/value token pairs from the file's text over the given settings.
void load_settings(Settings& settings, std::string_view contents);
// The file's thirteen lines for these settings.
std::string settings_text(const Settings& settings);

}  // namespace velmor

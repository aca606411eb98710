// The settings file VELMOR.INI: reading its tokens over the settings, and writing its 13 lines.
#pragma once
#include <string>
#include <string_view>

#include "state/settings.h"

namespace velmor {

class Platform;

inline constexpr const char* SettingsFileName = "VELMOR.INI";

// Reads key/value token pairs from the file's text over the given settings.
void load_settings(Settings& settings, std::string_view contents);
// The file's thirteen lines for these settings.
std::string settings_text(const Settings& settings);

// Reads VELMOR.INI from the current directory over the defaults; a missing file keeps them.
Settings read_settings_file(Platform& platform);
// Writes VELMOR.INI whole; empty on success, else the reason it could not be written.
std::string save_settings(Platform& platform, const Settings& settings);

}  // namespace velmor

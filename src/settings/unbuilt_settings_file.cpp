// Not built yet: removed when the settings file lands.
#include "settings/settings_file.h"

namespace velmor {

void load_settings(Settings&, std::string_view) {}
std::string settings_text(const Settings&) { return {}; }
Settings read_settings_file(Platform&) { return {}; }
std::string save_settings(Platform&, const Settings&) { return {}; }

}  // namespace velmor

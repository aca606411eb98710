// LC_CTYPE taken from the environment at once or at its first need; numbers never use it.
#include "platform/character_set.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace velmor {

namespace {

enum class Reading { NotAsked, Asked, Read };
Reading reading = Reading::NotAsked;  // the calculator's one thread alone reads and sets it

}  // namespace

void take_environment_character_set() {
  std::setlocale(LC_CTYPE, "");
  reading = Reading::Read;
}

void take_environment_character_set_when_needed() {
  if (reading == Reading::NotAsked) reading = Reading::Asked;
}

void need_character_set() {
  if (reading == Reading::Asked) take_environment_character_set();
}

bool character_set_is_utf8() {
  need_character_set();
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace velmor

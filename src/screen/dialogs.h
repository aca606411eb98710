// The windows an operation may open to ask or tell the user: the message box, the prompt and
// the menu (which also serves as the results window). The one screen header operations include.
#pragma once
#include "screen/menu.h"
#include "screen/message_box.h"
#include "screen/prompt.h"

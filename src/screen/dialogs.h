// The windows an operation may open to ask or tell the user: the message box, the prompt, the
// menu (which also serves as the results window) and the constants window. The one screen
// header operations include.
#pragma once
#include "screen/constants_window.h"
#include "screen/menu.h"
#include "screen/message_box.h"
#include "screen/prompt.h"

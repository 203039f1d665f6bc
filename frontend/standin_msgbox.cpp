// Stand-in until the message box lands: only its answered flag.
#include "frontend/msgbox.h"

int32_t Msgbox::done = 0;

#include "board/screenhooks.h"

BoardScreenHooks boardScreenHooks;

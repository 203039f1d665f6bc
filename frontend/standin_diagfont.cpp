// Stand-in until the options dialog lands: the dialog font that the message box and the tile-set
// dialog draw with (null: the default font).
#include "frontend/options.h"

platform::FontRef TOptions::diagFont;

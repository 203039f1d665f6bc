// Stand-in until the buttons land: the hint font that start-up fills.
#include "play/button.h"

platform::FontRef Button::hintFont;

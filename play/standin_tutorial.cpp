// Stand-in until the tutorial overlay lands: nothing to show.
#include "play/tutorial.h"

int Tutorial(int /*kind*/, int /*force*/, const SoundRef& /*music*/) { return 0; }

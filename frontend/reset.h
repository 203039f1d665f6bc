// The frontend's one reset: the title's menu, the player dialog, the name box, the birds and the
// splash count back to their start-up values (what a run has before its first screen); pictures and
// fonts already loaded stay loaded.
#pragma once

void ResetFrontendState();

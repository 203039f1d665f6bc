/*
 * Defines global play flags with their start values, separate objects from board's fields of the
 * same names.
 */
#include "board/playstate.h"

int32_t ExitGame = 0;
int32_t timeOut = 0;
int32_t tile1 = -1;
int32_t tile2 = -1;
int32_t curMap = 0;
int64_t StartTime = 0;
int64_t FrameTime = 0;
int32_t numMatchs = 0;
int32_t mouseOK = 0;
int32_t summaryOkShown = 0;
float textZoom = 2.0f;

// Pair scoring (alias header; the declarations live in board/scoring.h).
#pragma once
#include "board/scoring.h"

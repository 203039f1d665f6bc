// Stand-in for the board loop's play state that the board core writes, until the board loop lands.
int gameCleared = 0;
float endAlpha = 0.0f;
int fastCount = 0;
int doubleCount = 0;

// Stand-in for the board loop's counters that the pair scoring raises, until the board loop lands.
int fastCount = 0;
int doubleCount = 0;

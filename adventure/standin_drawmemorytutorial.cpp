// Stand-in until the memory game lands: no memory board to draw behind the tutorial.
int DrawMemoryTutorial() { return 0; }

// Stand-in until the memory game lands: no memory interface to draw behind the tutorial.
int DrawMemGUI(int /*full*/, int /*updateCandle*/) { return 0; }

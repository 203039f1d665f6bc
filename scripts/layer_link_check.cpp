// Links one layer of the game, whole, with only the layers below it: the build fails when the
// layer uses a symbol that only a layer above defines. The program itself is never run.
int main() { return 0; }

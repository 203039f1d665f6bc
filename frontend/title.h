// The title screen: the animated title with its scroll menu; answers the action code of the choice.
#pragma once

// 3 quit, 4 adventure, 5 arcade, 10..12 blitz challenge 0..2; -1000 on a quit request, and at once
// while force_gexit is set.
int TitleScreen();

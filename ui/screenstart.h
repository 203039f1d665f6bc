// The drawing state and interface kit a screen starts from: display scale, black clear colour,
// white, full alpha, alpha blend, no buttons and no notices left from the screen before.
#pragma once

void StartScreenAfresh();

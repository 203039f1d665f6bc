// The campaign's finale after the ring chamber has collapsed: the zoom into the light, the temple
// scene (finale trophy and trophy room), the credits roll, the expo and office epilogues and the
// closing card. The ring puzzle driver runs phases up to the collapse and then hands over here.
#pragma once
#include <cstdint>

#include "platform/types.h"
#include "shell/sound.h"

// What the earlier finale phases leave for the ending. The chamber and hole images must already
// have their handles at (400, 300) and (202, 202); dialogFont is the current font.
struct FinaleHandover {
  SoundRef music;                    // the quest-map music, still playing
  platform::ImageRef chamberImage;   // drawn during the zoom
  platform::ImageRef holeImage;
  platform::ImageRef dialogImage;    // the narration / dialogue box
  platform::FontRef dialogFont;      // story font, 18 * XScale
};

// Runs the zoom, temple, credits, expo, office and closing-card phases. On a normal end the
// current player's curQuest becomes QUEST_FINISHED, dialogFont is current again, the temple music
// is stopped and released and one black frame is shown. On a quit request force_gexit is set and
// everything the ending loaded is released. Returns 1 in both cases; the caller still releases its
// own effect sounds and images.
int RunFinaleEnding(FinaleHandover& h);

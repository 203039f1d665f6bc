// The steps of one title frame, each working on the visit's state (used by title.cpp only).
#pragma once
#include "frontend/title.h"

// The display's bars cover what the scene draws beside the play area (trees and birds reaching
// past it): from the scene's start to its end, draws are clipped to the play area less the column
// the right bar covers, so nothing is drawn there only to be covered, and the bars stay as they are.
void ClipSceneToPlayArea(TitleVisit& v);
void EndSceneClip(const TitleVisit& v);
// Background, water ripple, particle layer, right trees, birds and fish (the frame's back layers).
void TitleSceneryBack(TitleVisit& v);
// Left trees and the sway step (after the flare).
void TitleSceneryFront(TitleVisit& v);
// The fish's first place, speed and bob angle, as at the start of a visit.
void TitleFishStart(TitleVisit& v);
// The light flare and its sparkles.
void TitleFlare(TitleVisit& v);
// The game logo, the opening fades, the scroll menu, the trophies button and its sparkles.
void TitleLogoAndTrophies(TitleVisit& v);
// The name plate with the current player.
void TitleNamePlate(TitleVisit& v);
// The black overlay of the opening and of every fade, and the trip to the trophy room.
void TitleOverlay(TitleVisit& v);
// Routes a click to the message box, the menu, the name plate, the trophies button or the player
// dialog.
void TitleClick(TitleVisit& v);

// Hit boxes in design units, all four edges inside.
bool InNamePlate();
bool InTrophiesButton();

// Widest name, in design units, drawn on the name plate: centred on x 405, inside its rim.
constexpr float kTitleNameWidth = 216.0f;

// The steps of one title frame, each working on the visit's state (used by title.cpp only).
#pragma once
#include "frontend/title.h"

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

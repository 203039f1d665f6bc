// The campaign's board launcher: the black fade of the quest map into a board or temple, the board
// played to its end, its records booked, and the map's story state set for a win or a loss.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "shell/sound.h"

// A seam for the board itself (tests play a scripted outcome); unset, FadeQuest calls PlayQuestGame.
struct QuestLaunchHooks {
  static std::function<int(const std::string& layout, int mode)> playBoard;
};

// One frame of the black fade that launches a game from the map: the play area darkens as fade grows
// and the music fades out (fade <= 0: idle). False, with the design scale and alpha 1 set back, until
// the frame in which fade passes 1.2; then the music is stopped, fade is 1 and the result true.
bool LaunchFadeFrame(float& fade, const SoundRef& music);

// The map on the return from a launched game: the lady off screen left to slide in again, her line
// typed from the start, the music at full volume (started again unless r, the player's leaving, is
// set), the design scale and alpha 1.
void MapAfterLaunch(int r, int& questScreenState, int& typedPos, float& ladyX, float& ladyY, float& ladyOffset,
                    int& typing, int& ladyFrame, const SoundRef& music);

// One frame of the launch fade (fade <= 0: idle). The call in which fade passes 1.2 plays the board
// and sets line, step, failed and the lady for the outcome; its result is the board's, else 0.
int FadeQuest(float& fade, const std::string& layout, int mode, int lineOk, int lineFail, int step,
              int nextStep, int& questScreenState, int& typedPos, int& line, float& ladyX, float& ladyY,
              float& ladyOffset, int& typing, int& ladyFrame, int32_t& questLevel, const SoundRef& music);

// Sets up and plays one campaign board (temples through the Search loop), books a cleared board's
// end bonus and records under questLevel, and releases it. 1 when the player left the campaign.
int PlayQuestGame(const std::string& layout, int mode);

// The end bonus and the step's high score and best time of a cleared board (reads the candle).
void BookQuestBoard(int32_t step);

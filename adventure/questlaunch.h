// The campaign's launches from the quest map: one black fade into a board, a temple or the memory
// game, the board played to its end, its records booked, and the map's story state set for a win or
// a loss.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "shell/campaign.h"
#include "shell/sound.h"

struct QuestScreen;

// A seam for the board itself (tests play a scripted outcome); unset, FadeQuest calls PlayQuestGame.
struct QuestLaunchHooks {
  static std::function<int(const std::string& layout, int mode)> playBoard;
};

// The quest map as a launch reads and sets it (QuestLaunchMap binds a visit's own fields): the fade
// toward the game, the story (dialogue line and step), the lady and the screen state that the return
// from a game resets, and the map's music.
struct LaunchMap {
  float& fade;
  int32_t& questScreenState;
  int32_t& typedPos;
  int32_t& line;
  float& ladyX;
  float& ladyY;
  float& ladyOffset;
  int32_t& typing;
  int32_t& ladyFrame;
  int32_t& questLevel;
  const SoundRef& music;
};
LaunchMap QuestLaunchMap(QuestScreen& q);


// One frame of the launch fade, shared by every game the map launches (fade <= 0: idle). The play
// area darkens as fade grows and the music fades out; the call in which fade passes 1.2 stops the
// music, sets fade to 1, plays the game (failed is 1 while it runs; campaign.launch holds the story,
// so the game's booking books the step and line reached into the profile as it ends, and saves
// them), books a game left before its end, sets the map's story from the profile's step and line,
// and hands the map back to its fade-in with the lady off screen. Its result is play's, else 0.
int LaunchFromMap(const LaunchMap& map, const LaunchStory& story, const std::function<int()>& play);

// The launch of a board or a temple's Search board; the result is the board's.
int FadeQuest(const LaunchMap& map, const LaunchStory& story, const std::string& layout, int mode);

// Sets up and plays one campaign board (temples through the Search loop), settles it (SettleBoard: the
// board booked as it ended, with its records under questLevel; its end bonus), and releases it. 1 when the player left
// the campaign.
int PlayQuestGame(const std::string& layout, int mode);


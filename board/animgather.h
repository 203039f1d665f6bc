// The reshuffle's gather-and-drop: every tile left on the board slides from its place into a heap in
// the middle of the screen, tilting a little and giving the shuffle sound as it arrives; then the heap
// drops off the bottom of the screen, the tiles lowest in the drawing order falling fastest.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// One tile of the animation, a copy of one board position.
class MovingTiles {
 public:
  int x = 0;               // display pixels, whole
  int y = 0;
  int layer = 0;           // of the board position (its grey tint)
  int image = 0;           // face
  float alpha = 0.0f;
  int index = 0;           // the board position's index, its place in the drawing order
  int done = 0;            // arrived in the heap (gathering) or below the screen (dropping)
  int dir = 0;
  float dist = 0.0f;
  float angle = 0.0f;      // tilt, degrees
  float dangle = 0.0f;     // tilt turned toward while gathering
  float speed = 0.0f;      // display pixels per frame
  float centerX = 0.0f;    // place in the heap
  float centerY = 0.0f;
  float startDist = 0.0f;
  int soundPlayed = 0;     // dropping: the fall sound has had its turn

  using Ref = std::shared_ptr<MovingTiles>;
  struct State {
    std::vector<Ref> List;         // oldest first
    float baseSpeed = 0.2f;        // 0.2 at program start, 1.0 after every animation
    int falling = 0;               // 0 gathering, 1 dropping
    int64_t lastSound = 0;         // clock (ms) of the last sound of the animation
  };
  static State st;

  // Copies board position index into a new entry heading for the heap. Always 0.
  static int add(int index);
  // Draws the entries copied from board position index. Always 0.
  static int draw(int index);
  // Turns every entry from gathering to dropping, the last added starting slowest. Always 0.
  static int BeforeFall();
  // One frame of dropping; 1 when no entry moved.
  static int UpdateFall();
  // One frame of gathering; 1 when no entry moved.
  static int Update();
  // Empties the list; baseSpeed 1.0. Always 0.
  static int free();
};

// The blocking gather-and-drop over the board in play, which it leaves unchanged; recounts the open
// pairs into numMatchs at the end. Always 0.
int MoveTilesToCenter();

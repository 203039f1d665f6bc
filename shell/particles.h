// The particle engine behind every sparkle, flame, burst and firework: small shared value objects
// (tColorRGB, tVector2D), emitters with fixed pools of particles (tEmitter, tParticle) and the one
// registry (ParticleSystem) that advances, draws and drops them frame by frame.
// Positions are display pixels, times milliseconds, angles degrees (90 points up on the screen).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/list.h"
#include "platform/types.h"

// A colour of three integer channels; the channels are not held in range.
struct tColorRGB {
  int32_t R = 0, G = 0, B = 0;

  void Set(int32_t r, int32_t g, int32_t b) { R = r; G = g; B = b; }
  // Each channel times f, truncated toward zero, then capped at 255 (no lower bound).
  void Multiply(float f);
};

// A two-dimensional vector of floats, x to the right and y downwards. Operations change it in place.
struct tVector2D {
  float x = 0, y = 0;

  tVector2D() = default;
  tVector2D(float ax, float ay) : x(ax), y(ay) {}

  tVector2D& Create(float ax, float ay) { x = ax; y = ay; return *this; }
  void Set(float ax, float ay) { x = ax; y = ay; }
  void Multiply(float f) { x = x * f; y = y * f; }
  void Add(float dx, float dy) { x = x + dx; y = y + dy; }
  void Subtract(float dx, float dy) { x = x - dx; y = y - dy; }
  void AddV(const tVector2D& v) { x = x + v.x; y = y + v.y; }
  void SubtractV(const tVector2D& v) { x = x - v.x; y = y - v.y; }
  void MultiplyV(const tVector2D& v) { x = x * v.x; y = y * v.y; }
  // A new vector with the same components.
  std::shared_ptr<tVector2D> Copy() const { return std::make_shared<tVector2D>(x, y); }
  double DotProduct(const tVector2D& v) const { return double(x) * v.x + double(y) * v.y; }
  // Degrees from 0 to 180; a zero vector gives 0 and the cosine is kept within -1..1.
  double AngleBetween(const tVector2D& v) const;
  // Turns the vector to angle a (degrees, counter-clockwise on the screen), keeping its length.
  void SetAngle(double a);
  double GetAngle() const;     // atan2(-y, x) in degrees, -180..180
  double Magnitude() const;
  double MagSquared() const { return double(x) * x + double(y) * y; }
  // Unit length; a zero vector stays zero.
  void Normalize();
  void Negative() { x = -x; y = -y; }
};

using tColorRGBRef = std::shared_ptr<tColorRGB>;
using tVector2DRef = std::shared_ptr<tVector2D>;

// One particle of an emitter's pool. life exactly 0 marks a free slot.
struct tParticle {
  tVector2DRef pos;
  tVector2DRef speed;          // display pixels per millisecond
  tColorRGBRef color;
  float alpha = 0;
  float maxSize = 0;
  float size = 0;
  float rotation = 0;
  float rotdir = 0;            // -1 or +1 once given a spin direction
  float life = 0;              // milliseconds left
  int32_t visible = 0;
  int32_t flicker = 0;
  float swayAngle = 0;         // -1: no sway
  float swayRadius = 0;
  float swaySpeed = 0;         // degrees per update
};

// An emitter: where and how its particles are born, move, fade and are drawn. Init registers it with
// ParticleSystem, which owns it from then on; once freed, every operation on it does nothing.
// Emitters are shared objects: make them with std::make_shared.
class tEmitter : public std::enable_shared_from_this<tEmitter> {
 public:
  int32_t paused = 0;
  platform::ImageRef image;
  int32_t count = 0;
  std::vector<tParticle> particles;
  int32_t timeout = 0;         // 0 emits until stopped, > 0 ms of emission left, -1 stopped
  int32_t emitterType = 0;     // 0 radial, 1 box, 2 ellipse edge, 3 centre burst
  int32_t emitterTime = 0;     // MilliSecs of the last burst; 0 = none yet
  int32_t emitterFreq = 0;
  int32_t partEmitted = 0;
  int32_t width = 0, width2 = 0;
  int32_t height = 0, height2 = 0;
  tVector2DRef pos;
  float gravity = 0;
  tColorRGBRef startColor, deltaColor, endColor;
  tVector2DRef startSpeed, deltaSpeed, endSpeed;
  int32_t startLife = 0, deltaLife = 0, endLife = 0;
  float startSize = 0, deltaSize = 0, endSize = 0;
  float startAlpha = 0, deltaAlpha = 0, endAlpha = 0;
  float rotSpeed = 0;
  int32_t rotParticle = 0;
  float frictionX = 0, frictionY = 0;
  int32_t destroyTimeOut = 0;
  int32_t blendMode = 0;
  int32_t changeSize = 0;
  int32_t ownaxis = 0;
  int32_t flicker = 0;
  int32_t sway = 0;
  float swaySpeed = 0;
  float swayRadius = 0;

  // Moves the live particles by the distance from pos to (x, y) (pos itself stays), then update(0).
  int32_t reposition(float x, float y);
  // Sets up the pool of count particles and registers the emitter; file (when not "") is its sprite.
  int32_t Init(float x, float y, int32_t unused, int32_t count, const std::string& file, int32_t w, int32_t h);
  // Births one particle in the first free slot; a speed of (0, 0) is drawn from startSpeed.
  int32_t addParticle(float x, float y, float sx, float sy, float rot, int32_t flick);
  // One step of dt milliseconds; 0 when the emitter has finished and freed itself, else 1.
  int32_t update(float dt);
  int32_t draw();
  // One burst, when emitterFreq ms have passed since the last.
  int32_t start();
  int32_t stop();
  // Ends every particle and releases the emitter's objects.
  int32_t free();
  // Makes img the sprite and centres its handle (for every user of that image).
  int32_t setImage(const platform::ImageRef& img);
  int32_t setSize(float start, float delta, float end);
  int32_t setLife(int32_t start, int32_t delta, int32_t end);
  int32_t setEmitterAlpha(float start, float delta, float end);
  int32_t setEmitterColor(int32_t r1, int32_t g1, int32_t b1, int32_t r2, int32_t g2, int32_t b2,
                          int32_t r3, int32_t g3, int32_t b3);
  int32_t setEmitterSpeed(float x1, float y1, float x2, float y2, float x3, float y3);

  bool freed() const { return freed_; }

 private:
  bool freed_ = false;
};

using tEmitterRef = std::shared_ptr<tEmitter>;

// The registry of every live emitter, oldest first. One instance, ParticleSystem; its state is
// type-level, so every call acts on the one list.
struct tParticleSystem {
  static platform::ListRef<tEmitter> List;   // null only after free

  // Registers e at the end; an emitter already registered is not added again.
  static void add(const tEmitterRef& e);
  // Advances every emitter by dt ms and drops those that finished.
  static void update(float dt);
  // Draws every emitter with its blend mode; puts the blend back and leaves white, alpha 1,
  // rotation 0 and the design scale (XScale, YScale).
  static void draw();
  // Unregisters e (when listed), then stops and frees it.
  static void remove(const tEmitterRef& e);
  static void freeEmitters();
  static void free();
};

extern tParticleSystem ParticleSystem;

// Every sound the game plays, effect or music: one sample with its own volume and rate, scaled by the
// music or the effects master volume. The only user of the platform's audio layer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/types.h"

struct Sound;
using SoundRef = std::shared_ptr<Sound>;

struct Sound {
  platform::ChannelRef channel;   // the latest playback; an inert channel until the first Play
  platform::SampleRef snd;        // null when the file could not be loaded, and after free
  int32_t loop = 0;
  int32_t music = 0;              // non-zero: under MusicVolume, else under fxVolume
  float Volume = 1.0f;
  float Rate = 1.0f;

  // The master volumes, 0..1.
  struct State {
    float MusicVolume = 0.8f;
    float fxVolume = 1.0f;
  };
  static State st;

  // Always a Sound, also when the file is missing (it is then silent).
  static SoundRef Load(const std::string& url, int32_t flags, int32_t music, float volume, float rate);
  // A new playback from the beginning on a new channel; an earlier effect plays on out of reach,
  // an earlier looping playback is stopped.
  static int32_t Play(const SoundRef& s);
  static int32_t isPlaying(const SoundRef& s);
  static int32_t Stop(const SoundRef& s);
  static int32_t Pause(const SoundRef& s);
  static int32_t Resume(const SoundRef& s);
  // Stores the own volume and applies it (times the master volume) to the current channel.
  static int32_t SetVolume(const SoundRef& s, float volume);
  // Drops the sample and the channel; a looping playback is stopped first.
  static int32_t free(const SoundRef& s);

  // The volume a playback gets: Volume times the master volume of its kind.
  float effectiveVolume() const { return Volume * (music != 0 ? st.MusicVolume : st.fxVolume); }
};

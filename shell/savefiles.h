// The save files of the settings folder, named once: the loaders read them, SaveProgress writes
// them as one set, and the start-up's recovery finishes or clears what a stopped save left of them.
// A file saved with the others must be named here, or a stop mid-save would leave it out.
#pragma once

namespace savefiles {

inline constexpr char kSettings[] = "game.cfg";    // the settings (shell/config)
inline constexpr char kScores[] = "scores.dat";    // the record tables (shell/config)
inline constexpr char kProfiles[] = "players.cfg"; // the five profiles (shell/player)

// Every save file, in the order SaveProgress hands them to the saver.
inline constexpr const char* kAll[] = {kSettings, kScores, kProfiles};

// The other names the game makes in the settings folder: the renderer's note (its new copy
// "<note>.<pid>.new", platform/graphics), and the prefix of the file made and removed again to see
// that the folder can be written ("<probe>.<six letters or digits>", platform::CanCreateFileIn).
// What a kill leaves of the two is removed by a start that holds the lock (shell/saverecord).
inline constexpr char kRendererNote[] = "renderer.cfg";
inline constexpr char kWriteProbe[] = ".tessaroon-write-probe";

}  // namespace savefiles

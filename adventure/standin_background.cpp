// Stand-in until the campaign lands: the background of the campaign step in questLevel.
#include "adventure/quest.h"

std::string GetBackground() {
  const int s = questLevel;
  if (s < 0 || (s > 0 && s % 7 == 0 && s < 64)) return "";
  static const char* const kChapters[] = {"bkg10.jpg", "bkg03.jpg", "bkg07.jpg", "bkg05.jpg", "bkg09.jpg",
                                          "bkg08.jpg", "bkg04.jpg", "bkg06.jpg", "bkg01.jpg"};
  if (s >= 64) return "bkg02.jpg";
  return kChapters[s / 7];
}

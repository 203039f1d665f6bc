#include "shell/campaign.h"

CampaignProgress campaign;

std::string GetBackground() {
  const int32_t q = campaign.questLevel;
  if (q >= 0 && q <= 6) return "bkg10.jpg";
  if (q >= 8 && q <= 13) return "bkg03.jpg";
  if (q >= 15 && q <= 20) return "bkg07.jpg";
  if (q >= 22 && q <= 27) return "bkg05.jpg";
  if (q >= 29 && q <= 34) return "bkg09.jpg";
  if (q >= 36 && q <= 41) return "bkg08.jpg";
  if (q >= 43 && q <= 48) return "bkg04.jpg";
  if (q >= 50 && q <= 55) return "bkg06.jpg";
  if (q >= 57 && q <= 62) return "bkg01.jpg";
  if (q >= 64) return "bkg02.jpg";
  return "";
}

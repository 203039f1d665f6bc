/*
 * Keeps the shared campaign progress and finds its step's background.
 */
#include "shell/campaign.h"

#include "shell/campaignsteps.h"

CampaignProgress campaign;

std::string GetBackground() { return CampaignSceneryAt(campaign.questLevel).background; }

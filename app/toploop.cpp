// The top-level loop and the arcade visit, with the players' victory and defeat counts of its boards.
#include "app/toploop.h"

#include <limits>
#include "adventure/quest.h"
#include "board/model.h"
#include "frontend/title.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/strings.h"
#include "platform/system.h"
#include "play/blitz.h"
#include "play/game.h"
#include "ui/gui.h"
#include "ui/menu.h"
#include "play/booking.h"
#include "play/temple.h"
#include "play/tutorial.h"
#include "app/assets.h"
#include "shell/drawhelpers.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/player.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "shell/suspension.h"

using namespace platform;

namespace {

constexpr ModeScreens kGameScreens = {
    TitleScreen, DoQuest, doBlitzGame, ChooseLevel, TempleGame, InitGame, Tutorial, MainGame,
    ReleaseGame,
};

ModeScreens screens = kGameScreens;

bool hasSlot(const PlayerRef& p) { return p && p->index >= 0 && p->index <= 4; }

// The pause and resume of the music at the edges of an application suspension.
void suspensionEdge() {
  FollowSuspension(assets.gameMusic);
}

// Frames of an arcade board until it ends. A quit request that comes once the board has ended is
// taken here (not left for the next screen): the program then shuts down after the booking.
void boardFrames(int& leaveArcade) {
  for (;;) {
    if (board.ExitGame == 0) {
      leaveArcade = screens.mainGame();
      continue;
    }
    if (AppTerminate()) {
      program.force_gexit = 1;
      board.ExitGame = 1;
    }
    return;
  }
}

void resetMenuLayout() {
  if (gui.Menu) gui.Menu->ResetOptions();
}

}  // namespace

ModeScreens& modeScreens() { return screens; }
void resetModeScreens() { screens = kGameScreens; }

void bakeBanners() {
  BakeBanners();
  SetScale(1, 1);
}

void arcadeBookkeeping(bool searchBoard) {
  if (!searchBoard) {
    board.tile1 = -1;
    board.tile2 = -1;
  }
  SettleBoard();
  screens.releaseGame(1);
}

void arcadeVisit(int32_t& quitLoop) {
  testCurPlayer();
  play.gameMode = MODE_CLASSIC;
  resetMenuLayout();
  int leaveArcade = 0;
  while (leaveArcade == 0) {
    suspensionEdge();
    if (hasSlot(curPlayer)) {
      board.curMap = curPlayer->curMap;
      play.curEstilo = curPlayer->curEstilo;
      play.curTile = curPlayer->curTile;
    }
    leaveArcade = screens.chooseLevel() == 0 ? 1 : 0;
    if (hasSlot(curPlayer)) {
      curPlayer->curMap = board.curMap;
      curPlayer->curEstilo = play.curEstilo;
      curPlayer->curTile = play.curTile;
    }
    if (leaveArcade != 0) break;

    const bool search = (play.gameMode & MODE_SEARCH) != 0;
    ForgetEndTime();   // a new board: booked as it ends
    if (search) {
      leaveArcade = screens.templeGame("0");
    } else {
      screens.initGame(1, 1);
      Sound::Play(assets.gameMusic);
      resetMenuLayout();
      board.ExitGame = 0;
      board.gameCleared = 0;
      board.timeOut = 0;
      screens.tutorial(0, 0, assets.gameMusic);
      if (program.force_gexit != 0) {
        board.ExitGame = 1;
        leaveArcade = 1;
        quitLoop = 1;
      }
      board.tile1 = -1;
      board.tile2 = -1;
      boardFrames(leaveArcade);
      board.tile1 = -1;
      board.tile2 = -1;
    }
    arcadeBookkeeping(search);
    if (program.force_gexit != 0) {
      board.ExitGame = 1;
      leaveArcade = 1;
      quitLoop = 1;
    }
  }
}

void RunTopLevelLoop() {
  int32_t quitLoop = 0;
  while (quitLoop == 0) {
    tParticleSystem::freeEmitters();
    // Each mode loads the tile set and the background of its boards as it starts: back at the title
    // none is in play, and their memory is free for the title's own pictures.
    assets.tileImg = nullptr;
    assets.bkg = nullptr;
    const int actionCode = program.Terminated != 0 ? TITLE_QUIT_REQUEST : screens.titleScreen();
    if (gui.Menu) gui.Menu->state = 0;
    switch (actionCode) {
      case TITLE_QUIT_REQUEST:
      case TITLE_QUIT:
        quitLoop = 1;
        break;
      case TITLE_QUEST:
        testCurPlayer();
        campaign.questLevel = QUEST_START;
        play.gameMode = MODE_QUEST | MODE_CLASSIC;
        resetMenuLayout();
        bakeBanners();
        screens.doQuest();
        break;
      case TITLE_ARCADE:
        bakeBanners();
        arcadeVisit(quitLoop);
        break;
      case TITLE_BLITZ_FIRST:
      case TITLE_BLITZ_FIRST + 1:
      case TITLE_BLITZ_FIRST + 2: {
        const int n = actionCode - TITLE_BLITZ_FIRST;
        testCurPlayer();
        // The series' last board books it (a win there wins the series).
        screens.doBlitzGame(n);
        break;
      }
      default:
        break;
    }
  }
}

#include "net/MissionNetwork.h"

#include <memory>

#include "core/Erreur.h"
#include "net/Chat.h"
#include "net/LevelSetup.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "world/TheCamps.h"

bool cMissionNetwork::IsGameStarted() const { return IsNetworkGame(); }

int32_t cMissionNetwork::PlayerCount() const { return lpReseau ? lpReseau->iNbPlayers : 0; }

void cMissionNetwork::StartSynchronisedLoading() { bChargementSynchronise = 1; }

// The network manager closes with every mission, a one-player one too (the next
// mission start makes it anew): a session ends with its mission however it ended, and
// the next mission started from the menus is a one-player game.
void cMissionNetwork::StartManager(INetworkStateWorld& world) {
  if (!lpReseau) InitPackReseau();
  if (!IsNetworkGame()) lpReseau->StopThreads();
  lpReseau->lpWorld = &world;
}

void cMissionNetwork::CloseManager() { ClosePackReseau(); }

// Each exchange only while the previous one kept the players together.
void cMissionNetwork::NumberPlayers() {
  Reseau_InitVars();
  if (!IsNetworkGame()) {
    lpReseau->iNbPlayers = 1;
    return;
  }
  if (bChargementSynchronise) bChargementSynchronise = DistributionNumero() ? 1 : 0;
  CampJoueur = lpReseau->iLocalPlayer;
  if (bChargementSynchronise) bChargementSynchronise = ExchangeLevelName() ? 1 : 0;
}

void cMissionNetwork::StartLevel() {
  StarGameRezo();
  WriteLog("StarGameRezo() : Termin\xE9\n");
}

namespace {

// The world's chat: lpChat names it while the world holds it; a line being typed ends
// with it.
class cWorldChat final : public IMissionChat {
 public:
  cWorldChat() { lpChat = &chat; }
  ~cWorldChat() override {
    chat.EndInput();
    if (lpChat == &chat) lpChat = nullptr;
  }
  cWorldChat(const cWorldChat&) = delete;
  cWorldChat& operator=(const cWorldChat&) = delete;

 private:
  cChat chat;
};

}  // namespace

// One made with no world goes first.
std::unique_ptr<IMissionChat> cMissionNetwork::StartChat() {
  DeleteChat();
  return std::make_unique<cWorldChat>();
}

void cMissionNetwork::CloseChat() { DeleteChat(); }

void cMissionNetwork::TakeMessages() {
  lpReseau->ProcessIncoming();
  TheResynchro.DispatchLocal();
}

bool cMissionNetwork::RequestResynchronisation() {
  if (TheResynchro.bRequested) return false;
  TheResynchro.bRequested = 1;
  RequestResynchro();
  TheResynchro.ResetWaitStates();
  return true;
}

void cMissionNetwork::WaitPlayers() { TheResynchro.WaitPlayers(); }

void cMissionNetwork::UpdateLevelSetup(int ms) {
  if (lpLevelSetup) lpLevelSetup->Update(ms);
}

int32_t cMissionNetwork::TakeWaitedMs() {
  const int32_t waited = TheResynchro.iWaitedMs;
  TheResynchro.iWaitedMs = 0;
  return waited;
}

#include "world/PlayerInterface.h"

#include "save/FileChunked.h"
#include "save/SaveLoad.h"

cServiceSlot<IPlayerIcons> PlayerIcons("the player's flying icons");
cServiceSlot<IPlayerSelection> PlayerSelection("the player's selection");
cServiceSlot<IPlayerMessages> PlayerMessages("the player's messages");
cServiceSlot<IPlayerPanels> PlayerPanels("the player's panels");
cServiceSlot<IPlayerView> PlayerView("the player's view");
cServiceSlot<ITutorialControls> TutorialControls("the tutorial's controls");
cServiceSlot<IPlayerOverlays> PlayerOverlays("the player's overlays");
cServiceSlot<INetworkScreen> NetworkScreen("the network's screen");

void RemovePlayerInterface() { InstallPlayerInterface<cQuietPlayerInterface>(nullptr); }

// Without a screen no message is shown: a save holds an empty list, and a loaded
// list is passed over.
int32_t cQuietPlayerMessages::SaveLoadMessages(C_FILE_CHUNKED* stream) {
  if (!stream || !lpSaveLoad) return 0;
  if (lpSaveLoad->IsSaving()) {
    int32_t none = 0;
    return lpSaveLoad->Scratch(&none, 4);
  }
  stream->SkipRestOfChunk();
  return 0;
}

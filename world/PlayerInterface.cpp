#include "world/PlayerInterface.h"

#include "save/FileChunked.h"
#include "save/SaveLoad.h"

cServiceSlot<IPlayerInterface> PlayerInterface("the player's interface");

// Without a screen no message is shown: a save holds an empty list, and a loaded
// list is passed over.
int32_t cQuietPlayerInterface::SaveLoadMessages(C_FILE_CHUNKED* stream) {
  if (!stream || !lpSaveLoad) return 0;
  if (lpSaveLoad->IsSaving()) {
    int32_t none = 0;
    return lpSaveLoad->Scratch(&none, 4);
  }
  stream->SkipRestOfChunk();
  return 0;
}

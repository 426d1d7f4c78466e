// Any bytes as a networked-object message of a network game of three players, handed
// to the object its address names and run at its turn: the root, groups of the camps
// of players 0, 1 and 2, their armies and the network army manager.
// Input: the sender (byte 0, players 0..3, 3 being no player), the kind (byte 1), the
// turn (byte 2: due, at once or late), the address (byte 3 picks one of the objects
// below, or 255 takes the next 8 bytes as it is), then the payload. A message must be
// run or refused without reaching past a table, and leave no list beyond its size.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/Chronos.h"
#include "core/Random.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "net/NetMessage.h"
#include "net/Reseau.h"
#include "render/S3DEngine.h"
#include "tests/fuzz/FuzzAnthillWorld.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/support/FlatCameraWorld.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmeeManager.h"
#include "world/ArmyNetwork.h"
#include "world/GroupCreation.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/NetworkedObject.h"
#include "world/ObjetMonde.h"
#include "world/PlayerInterface.h"
#include "world/TheCamps.h"

namespace {

constexpr int32_t CLASS = 1;
FlatCameraWorld cameraWorld{true};
cQuietPlayerInterface quietInterface;
DefObjet3D model{};

void SetPlayers() {
  lpReseau->NbPlayers = lpReseau->iNbPlayers = 3;
  for (int i = 0; i < Reseau::MAX_PLAYERS; ++i) lpReseau->Players[i].dwId = i < 3 ? 100 + i : 0;
  lpReseau->iHostIndex = 0;
  lpReseau->iLocalIndex = 0;
  lpReseau->iLocalIndexCopy = 0;
  lpReseau->bHost = 1;
}

GroupeDravonel* Fighters(int32_t camp, float x) {
  S_GROUP_CREATION record;
  record.camp = camp;
  record.x = x;
  record.y = 100.0f;
  record.count = 3;
  record.lpModel = &model;
  GroupeDravonel* g = CreateGroup(GROUP_FIGHTERS, CLASS, &record);
  g->iSituation = 0;
  return g;
}

void Check() {
  for (int32_t w = 0; w < NB_WORLD_IDS; ++w) {
    const ObjetMonde* object = ObjetMondeTable[w];
    if (!object) continue;
    if (object->Id != w) std::abort();
    if (const GroupeDravonel* g = object->lpGroup) {
      if (g->GetMemberCount() > MAX_GROUP_MEMBERS) std::abort();
      if (g->lpslTargetID->iNb_Slot_Inserted > TARGET_LIST_SIZE) std::abort();
      for (const cCodedAction& a : g->Actions)
        if (a.code != ORDER_NONE && (a.code < 0 || a.code > ORDER_JOIN_TIMED)) std::abort();
    }
    if (const ArmeeDravonel* army = object->lpArmy)
      if (army->NbGroup < 0 || army->NbGroup > static_cast<int32_t>(army->TabGroupID.size())) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SARVEK_HEADLESS", "1", 1);
  fuzz::EnterFolder("netobjects", {"INI", "Txt"});
  InitPackReseau();
  lpReseau->bNetworkSession = 1;
  lpReseau->bGameStarted = 1;
  lpReseau->iTurnDelay = 20;
  SetPlayers();
  CampJoueur = 0;
  // The camps 0, 1 and 2 of the players 0, 1 and 2.
  fuzz::MakeAnthillWorld(cameraWorld, [] {
    for (int32_t x : {0, 1, 3}) lpTheCamps->AddCamp(CAMP_HUMAN, 4, x, 0, -1, 0);
  });
  model.iClasse = CLASS;
  lpInsecteTypes->lpFeatures[CLASS]->MaxUnit = 20;
  lpInsecteTypes->lpFeatures[CLASS]->vie = 30;
  CreateRandomTableFromSeed(1);
  InstallPlayerInterface(&quietInterface);
  Time.MotionStep = 1000;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  Objet_Monde__InitPack();
  std::vector<cNetworkedObject*> objects = {GetNetworkedRoot()};
  std::vector<GroupeDravonel*> groups;
  for (int32_t camp : {0, 0, 1, 1, 2, 2}) groups.push_back(Fighters(camp, 100.0f * static_cast<float>(groups.size())));
  for (GroupeDravonel* g : groups) objects.push_back(g);
  objects.push_back(GetNetworkArmyManager());
  for (size_t i = 0; i < groups.size(); i += 2) {
    const int32_t ids[] = {groups[i]->Id, groups[i + 1]->Id};
    lpArmeeManager->BuildArmy(ArmeeDravonel::NUMBER_NONE, 2, ids);
  }

  auto* message = new S_NETMESSAGE;
  message->sType = 5;
  message->iFrom = data[0] % 4;
  message->sSubType = data[1];
  const int turns[3] = {Time.MotionStep + 1, -1, Time.MotionStep - 1};
  message->iTurn = turns[data[2] % 3];
  size_t at = 4;
  if (data[3] == 255) {
    if (size < at + NETWORK_ADDRESS_SIZE) {
      delete message;
      return 0;
    }
    message->Data.assign(data + at, data + at + NETWORK_ADDRESS_SIZE);
    at += NETWORK_ADDRESS_SIZE;
  } else {
    message->Data.resize(NETWORK_ADDRESS_SIZE);
    objects[data[3] % objects.size()]->GetNetworkId(message->Data.data());
  }
  message->Data.insert(message->Data.end(), data + at, data + size);
  message->iLength = static_cast<int32_t>(message->Data.size());
  if (cNetworkedObject* object = FindNetworkedObject(message->Data.data()))
    object->PostMessage(message, Time.MotionStep);
  else
    delete message;

  ++Time.MotionStep;
  GetNetworkedRoot()->ProcessMessages();
  lpArmeeManager->Update();
  Check();

  // The next input meets the same world.
  GetNetworkedRoot()->ClearAllInboxes();
  fuzz::EmptyAnthillWorld();
  SetPlayers();
  bEndOfGame = 0;
  iNextPage = -1;
  return 0;
}

// A network game of three players as one machine sees it: camps 0, 1 and 2 of the
// players 0, 1 and 2, fighter groups of each, the
// army manager and the networked objects. What the objects send is caught on its way
// out; a test hands it back as the local copy or as another machine's message, through
// the address to the object's inbox, as the transport does.
#pragma once
#include <cmath>
#include <cstring>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Random.h"
#include "net/NetMessage.h"
#include "render/S3DEngine.h"
#include "sound/SoundKernel.h"
#include "tests/support/RecordingPlayerInterface.h"
#include "tests/world/GroupsFixture.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmeeManager.h"
#include "world/ArmyNetwork.h"
#include "world/NetworkedObject.h"

// A message as it left: its kind, the address of its object, its payload.
struct SentMessage {
  int kind = 0;
  const cNetworkedObject* object = nullptr;
  std::vector<uint8_t> address;
  std::vector<uint8_t> payload;
  int extraTurns = 0;
  int from = 0;
  int turn = 0;
  int sequence = 0;  // the sender's; 0: given when delivered
};

class NetworkFixture : public GroupsFixture {
 protected:
  enum { HOST = 0, LOCAL = 0, DELAY = 20, GUEST_CAMP = 1, THIRD_CAMP = 2 };

  void SetUp() override {
    GroupsFixture::SetUp();
    CreateRandomTableFromSeed(1);
    InitPackReseau();
    lpReseau->bNetworkSession = 1;
    lpReseau->bGameStarted = 1;
    lpReseau->iTurnDelay = DELAY;
    SetPlayers(3, LOCAL, HOST);
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 0, 0, -1, 0), 0);
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 1, 0, -1, 0), GUEST_CAMP);
    ASSERT_EQ(lpTheCamps->AddCamp(CAMP_HUMAN, 4, 3, 0, -1, 0), THIRD_CAMP);
    ASSERT_EQ(lpTheCamps->GetCamp(THIRD_CAMP)->iManagingPlayer, 2);
    InitPackArmee();
    lpSoundKernel = &sound;
    model.iClasse = CLASS;
    C_INSECT_FEATURES* f = lpInsecteTypes->lpFeatures[CLASS];
    f->MaxUnit = 20;
    f->vie = 30;
    NetworkedMessageTap = [this](int kind, const cNetworkedObject* object, const uint8_t* payload, int length,
                                 int extraTurns) {
      SentMessage m;
      m.kind = kind;
      m.object = object;
      m.address.resize(NETWORK_ADDRESS_SIZE);
      object->GetNetworkId(m.address.data());
      if (length > 0) m.payload.assign(payload, payload + length);
      m.extraTurns = extraTurns;
      m.from = lpReseau->iLocalIndex;
      m.turn = Time.MotionStep + lpReseau->iTurnDelay + extraTurns;
      m.sequence = ++sequence;
      sent.push_back(m);
      if (loopback) Deliver(m);
    };
  }

  void TearDown() override {
    NetworkedMessageTap = nullptr;
    ClosePackArmee();
    lpSoundKernel = nullptr;
    FreeRandomTable();
    iGameOverPlayer = -1;
    GroupsFixture::TearDown();
  }

  // `count` players hold their slots; the local machine and the host are given.
  static void SetPlayers(int count, int local, int host) {
    lpReseau->NbPlayers = count;
    lpReseau->iNbPlayers = count;
    for (int i = 0; i < Reseau::MAX_PLAYERS; ++i) lpReseau->Players[i].dwId = i < count ? 100 + i : 0;
    lpReseau->iLocalIndex = static_cast<int16_t>(local);
    lpReseau->iLocalIndexCopy = local;
    lpReseau->iLocalPlayer = local;
    lpReseau->iHostIndex = static_cast<int16_t>(host);
    lpReseau->bHost = local == host;
    CampJoueur = local;
  }

  // Fighter groups of a camp, with members, at a point.
  GroupeDravonel* Fighters(int32_t camp, int32_t count = 3, float x = 500.0f, float y = 700.0f) {
    S_GROUP_CREATION record;
    record.camp = camp;
    record.x = x;
    record.y = y;
    record.count = count;
    record.lpModel = &model;
    GroupeDravonel* g = CreateGroup(GROUP_FIGHTERS, CLASS, &record);
    g->iSituation = 0;
    return g;
  }

  // An army of the groups, built at once as the local forms build one.
  static ArmeeDravonel* ArmyOf(std::initializer_list<const GroupeDravonel*> groups) {
    std::vector<int32_t> ids;
    for (const GroupeDravonel* g : groups) ids.push_back(g->Id);
    lpArmeeManager->BuildArmy(ArmeeDravonel::NUMBER_NONE, static_cast<int32_t>(ids.size()), ids.data());
    return lpArmeeManager->GetFirstArmy();
  }

  static std::vector<uint8_t> Address(const cNetworkedObject* object) {
    std::vector<uint8_t> a(NETWORK_ADDRESS_SIZE);
    object->GetNetworkId(a.data());
    return a;
  }

  // The message the transport would post: the address, then the payload.
  static S_NETMESSAGE* Make(const SentMessage& m, int sequence) {
    auto* message = new S_NETMESSAGE;
    message->sType = 5;
    message->sSubType = static_cast<int16_t>(m.kind);
    message->iFrom = m.from;
    message->iSequence = sequence;
    message->iTurn = m.turn;
    message->Data = m.address;
    message->Data.insert(message->Data.end(), m.payload.begin(), m.payload.end());
    message->iLength = static_cast<int32_t>(message->Data.size());
    return message;
  }

  // Posts the message to the object its address names, or drops it, as the transport
  // does; the result is PostMessage's.
  bool Deliver(const SentMessage& m) {
    S_NETMESSAGE* message = Make(m, m.sequence ? m.sequence : ++sequence);
    cNetworkedObject* object = FindNetworkedObject(message->Data.data());
    if (!object) {
      delete message;
      return true;
    }
    return object->PostMessage(message, Time.MotionStep);
  }

  // A message of another machine for `object` due at the next step.
  SentMessage From(int player, int kind, const cNetworkedObject* object, std::vector<uint8_t> payload) const {
    SentMessage m;
    m.kind = kind;
    m.object = object;
    m.address = Address(object);
    m.payload = std::move(payload);
    m.from = player;
    m.turn = Time.MotionStep + 1;
    return m;
  }

  // One 50 ms step as a network game runs it: the motion step advances, the root
  // runs the due messages, the armies are brought up to date.
  static bool NetworkStep() {
    ++Time.MotionStep;
    Time.MotionTime += 50;
    const bool onTime = GetNetworkedRoot()->ProcessMessages();
    lpArmeeManager->Update();
    return onTime;
  }
  static void RunSteps(int n) {
    for (int i = 0; i < n; ++i) NetworkStep();
  }

  // What the messages can change: every group's orders, targets, wander, blood lust
  // and members; every army; the player table and the end of the game. (The lists
  // of the order's targets are the interface's, filled on the ordering machine.)
  static std::string Fingerprint() {
    std::ostringstream out;
    out << std::hexfloat;
    for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
      const ObjetMonde* object = ObjetMondeTable[id];
      if (!object) continue;
      out << "#" << id << " camp " << object->Camp << " dead " << int(object->mort);
      if (const GroupeDravonel* g = object->lpGroup) {
        for (const cCodedAction& a : g->Actions)
          out << " [" << a.code << " " << a.level << " " << a.a << " " << a.b << " " << int(a.c) << "]";
        out << " wander " << g->WanderCentre[0] << " " << g->WanderCentre[1] << " " << g->fWanderRadius;
        out << " target " << int32_t(g->iTargetID) << " retarget " << g->bRetarget << " lust " << int(g->bIsInBloodLust)
            << " members " << g->GetMemberCount() << " army " << int32_t(g->iArmyID);
        out << " {";
        const auto* list = g->lpslTargetID.get();
        for (int32_t s = list->GetFirstSlot(); s != -1; s = list->GetNextSlot(s))
          out << *list->C_SLOTLIST_GetPointeurOnSlot(s) << ",";
        out << "}";
      }
      if (const ArmeeDravonel* army = object->lpArmy) {
        out << " number " << army->numero << " status " << army->StatusCapitaine << " react " << int(army->bAutoReact)
            << " groups";
        for (int32_t i = 0; i < army->NbGroup; ++i) out << " " << army->TabGroupID[i];
      }
      out << "\n";
    }
    for (int i = 0; i < Reseau::MAX_PLAYERS; ++i) out << lpReseau->Players[i].dwId << ",";
    out << " host " << lpReseau->iHostIndex << " end " << int(bEndOfGame) << " page " << iNextPage << "\n";
    return out.str();
  }

  cScopedRecordingInterface ui;
  cSoundKernel sound;
  DefObjet3D model{};
  std::vector<SentMessage> sent;
  // Whether what is sent comes back at once as the local copy.
  bool loopback = false;
  int sequence = 0;
};

// Little-endian payload bytes, field by field.
class Payload {
 public:
  Payload& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Payload& F32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return I32(static_cast<int32_t>(u));
  }
  Payload& U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  Payload& Pad(int n) {
    bytes.insert(bytes.end(), static_cast<size_t>(n), 0);
    return *this;
  }
  // A group order's fixed 20 bytes.
  Payload& Order(int32_t code, int32_t level, float a, float b, uint8_t c) {
    return I32(code).I32(level).F32(a).F32(b).U8(c).Pad(3);
  }
  operator std::vector<uint8_t>() const { return bytes; }

  std::vector<uint8_t> bytes;
};

// Bytes written as hexadecimal pairs, for golden payloads.
inline std::vector<uint8_t> Hex(const char* text) {
  std::vector<uint8_t> bytes;
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) bytes.push_back(static_cast<uint8_t>(std::stoul(pair, nullptr, 16)));
  return bytes;
}

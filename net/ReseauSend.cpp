// Sending and delivery of network messages (least form until the delivery layer is
// built): nothing leaves the machine.
#include "core/StubCalls.h"
#include "net/Reseau.h"

bool Reseau::SendTo(int player, const S_NETMESSAGE*) {
  NoteStubCall("Reseau::SendTo", player);
  return true;
}
int Reseau::SendToAll(const S_NETMESSAGE*, BYTE alsoLocal) {
  NoteStubCall("Reseau::SendToAll", alsoLocal);
  return NbPlayers;
}
bool Reseau::SendToHost(const S_NETMESSAGE* message) { return SendTo(iHostIndex, message); }
void Reseau::PostLocal(const S_NETMESSAGE*) { NoteStubCall("Reseau::PostLocal"); }
S_NETMESSAGE* Reseau::NewMessage(int subType, const cNetworkedObject*, const void*, int length) {
  NoteStubCall("Reseau::NewMessage", subType);
  auto* m = new S_NETMESSAGE;
  m->sType = 5;
  m->sSubType = static_cast<int16_t>(subType);
  m->iFrom = iLocalIndex;
  m->iLength = length + 8;
  m->Data.assign(static_cast<size_t>(m->iLength), 0);
  return m;
}
int Reseau::Broadcast(const S_NETMESSAGE*, BYTE alsoLocal) {
  NoteStubCall("Reseau::Broadcast", alsoLocal);
  return NbPlayers;
}
void Reseau::DeliverLocal(const S_NETMESSAGE*) { NoteStubCall("Reseau::DeliverLocal"); }
bool Reseau::SendAck(int player, const S_HISTORY*) {
  NoteStubCall("Reseau::SendAck", player);
  return true;
}
int Reseau::SendRefreshSignal() {
  NoteStubCall("Reseau::SendRefreshSignal");
  return NbPlayers;
}
void Reseau::SendGameSettings(const int*, const int*, const int*, const int*) {
  NoteStubCall("Reseau::SendGameSettings");
}
int Reseau::SendMenuSignal() {
  NoteStubCall("Reseau::SendMenuSignal");
  return NbPlayers;
}
void Reseau::PurgeMessagesOfType(int type) { NoteStubCall("Reseau::PurgeMessagesOfType", type); }

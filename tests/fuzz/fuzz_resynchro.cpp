// Streams of the resynchronisation's messages (types 20 to 23) met by a guest of the
// running sample level: the pieces put together, inflated and loaded. The first byte
// chooses how the rest is read: odd, as edits of the stream a host sends for the
// sample's own state (a byte of a message, its size, its length, its sender, a
// message dropped or repeated, a byte of the state itself compressed again); even, as
// messages of its own. A stream refused or not inflating to its size leaves the world
// as it was; one taken whole rebuilds the world, which is then made again from the
// sample's state for the next input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/FilePacked.h"
#include "net/NetMessage.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "platform/win/MessageBox.h"
#include "save/SaveLoad.h"
#include "tests/fuzz/FuzzMission.h"
#include "world/Monde.h"

namespace {

enum { HOST = 0, GUEST = 1, MAX_MESSAGES = 256 };

std::vector<uint8_t> SampleState;
std::vector<uint8_t> SamplePacked;

struct Reader {
  const uint8_t* p;
  size_t n;
  bool Has(size_t k) const { return n >= k; }
  uint32_t Take(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes && n > 0; ++i, ++p, --n) v |= static_cast<uint32_t>(*p) << (8 * i);
    return v;
  }
};

S_NETMESSAGE Message(int type, int from, int32_t param, const uint8_t* data, size_t length) {
  S_NETMESSAGE m;
  m.sType = static_cast<int16_t>(type);
  m.iFrom = from;
  m.iParam = param;
  m.iLength = static_cast<int32_t>(length);
  if (length) m.Data.assign(data, data + length);
  return m;
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& state) {
  std::vector<uint8_t> packed(state.size() * 12 / 10 + 1024);
  DWORD size = static_cast<DWORD>(packed.size());
  if (!CompressBuffer(state.data(), static_cast<DWORD>(state.size()), packed.data(), &size)) std::abort();
  packed.resize(size);
  return packed;
}

// What the host sends for a state: header, 100 pieces, zone state, restart step.
std::vector<S_NETMESSAGE> HostStream(const std::vector<uint8_t>& packed, int32_t stateSize) {
  const int32_t c = static_cast<int32_t>(packed.size());
  std::vector<S_NETMESSAGE> stream;
  const uint8_t size[4] = {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16),
                           static_cast<uint8_t>(c >> 24)};
  stream.push_back(Message(21, HOST, 0, size, 4));
  for (int32_t k = 0; k < Resynchro::NB_PIECES; ++k) {
    const int32_t from = GameStatePieceStart(k, c), to = GameStatePieceStart(k + 1, c);
    stream.push_back(Message(22, HOST, stateSize, packed.data() + from, static_cast<size_t>(to - from)));
  }
  stream.push_back(Message(23, HOST, 0, nullptr, 0));
  const uint8_t step[4] = {100, 0, 0, 0};
  stream.push_back(Message(20, HOST, 0, step, 4));
  return stream;
}

std::vector<S_NETMESSAGE> OwnStream(Reader& r) {
  std::vector<S_NETMESSAGE> stream;
  while (r.Has(8) && stream.size() < MAX_MESSAGES) {
    const int type = 20 + static_cast<int>(r.Take(1) % 4);
    const int from = static_cast<int>(r.Take(1) % 3);
    const int32_t param = static_cast<int32_t>(r.Take(4));
    const size_t length = std::min<size_t>(r.Take(2) % 4096, r.n);
    stream.push_back(Message(type, from, param, r.p, length));
    r.p += length;
    r.n -= length;
  }
  return stream;
}

std::vector<S_NETMESSAGE> EditedStream(Reader& r) {
  std::vector<S_NETMESSAGE> stream = HostStream(SamplePacked, static_cast<int32_t>(SampleState.size()));
  bool recompressed = false;
  while (r.Has(4) && !stream.empty()) {
    const size_t index = r.Take(1) % stream.size();
    S_NETMESSAGE& m = stream[index];
    const uint32_t op = r.Take(1) % 8, at = r.Take(2);
    switch (op) {
      case 0:
        if (!m.Data.empty()) m.Data[at % m.Data.size()] ^= static_cast<uint8_t>(1 + (at >> 8));
        break;
      case 1: m.iParam += static_cast<int8_t>(at); break;
      case 2:
        m.Data.resize(std::min<size_t>(m.Data.size(), at % (m.Data.size() + 1)));
        m.iLength = static_cast<int32_t>(m.Data.size());
        break;
      case 3: stream.erase(stream.begin() + static_cast<std::ptrdiff_t>(index)); break;
      case 4:
        if (stream.size() < MAX_MESSAGES) {
          S_NETMESSAGE copy = m;
          stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(index), std::move(copy));
        }
        break;
      case 5: m.iFrom = static_cast<int32_t>(at % 3); break;
      case 6: m.iLength += static_cast<int8_t>(at); break;
      default:
        // A state the load meets whole but changed: compressed again, so that it
        // inflates to its size.
        if (!recompressed) {
          std::vector<uint8_t> state = SampleState;
          state[(static_cast<size_t>(at) * 1009) % state.size()] ^= static_cast<uint8_t>(1 + (at >> 8));
          stream = HostStream(Compress(state), static_cast<int32_t>(state.size()));
          recompressed = true;
        }
    }
  }
  return stream;
}

void Deliver(const S_NETMESSAGE& m) {
  switch (m.sType) {
    case 20: TheResynchro.HandleRestartStep(m); break;
    case 21: TheResynchro.HandleGameStateHeader(m); break;
    case 22: TheResynchro.HandleGameStatePiece(m); break;
    default: TheResynchro.HandleZoneState(m); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartSampleMission("resynchro");
  // What the program's start makes besides the mission.
  if (!lpSaveLoad) InitPackSAVELOAD();
  if (!lpReseau) InitPackReseau();
  lpReseau->iHostIndex = HOST;
  lpReseau->iLocalIndex = GUEST;
  SampleState.resize(static_cast<size_t>(lpSaveLoad->SizeNetworkState({})));
  lpSaveLoad->SaveNetworkState({}, SampleState.data(), static_cast<DWORD>(SampleState.size()));
  SamplePacked = Compress(SampleState);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Reader r{data + 1, size - 1};
  const std::vector<S_NETMESSAGE> stream = (data[0] & 1) ? EditedStream(r) : OwnStream(r);

  TheResynchro.ResetTransfer();
  TheResynchro.bRunning = 1;
  for (const S_NETMESSAGE& m : stream) Deliver(m);
  const Resynchro& t = TheResynchro;
  if (t.iReceived < 0 || t.iReceived > t.iCompressedSize || static_cast<size_t>(t.iCompressedSize) != t.lpState.size())
    std::abort();
  if (t.iCompressedSize > Resynchro::MAX_COMPRESSED_SIZE || t.iStateSize > Resynchro::MAX_STATE_SIZE) std::abort();

  const bool whole = !t.bStateRefused && t.iPiecesReceived == Resynchro::NB_PIECES && t.iReceived == t.iCompressedSize;
  if (whole) {
    Monde* before = monde;
    const bool applied = TheResynchro.ApplyGameState();
    if (monde != before) {
      // The world was rebuilt (or half loaded and refused): it is made again from
      // the sample's state for the next input.
      TearDownWorld();
      if (!lpSaveLoad->LoadNetworkState({}, SampleState.data(), static_cast<DWORD>(SampleState.size()))) std::abort();
    } else if (applied) {
      std::abort();  // a state taken without the world made anew
    }
  }
  TheResynchro.ResetTransfer();
  TheResynchro.bRunning = 0;
  ClearMessageBoxRecords();
  return 0;
}

/*
 * Hides and shows the items of chosen zones in a rhythm for a limited time. AddZone notes the
 * start on the game clock, and each Update works out the phase from it and drops the entries that
 * have run out.
 */
#include "surface/ZRBlinkingMode.h"

#include "core/Chronos.h"
#include "core/Trace.h"
#include "surface/AllResources.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"

C_ZR_BLINKING_MODE* lpZRBlinkingMode = nullptr;

void C_ZR_BLINKING_MODE::AddZone(int32_t zoneId, int32_t durationMs) {
  if (Entries.size() >= MAX_ZONES) return;
  // An unknown id gives -1; its entry then runs its time without touching an item.
  const int32_t index = lpZRList ? lpZRList->GetIndexFromId(zoneId) : -1;
  Entries.push_back({zoneId, index, Time.GetNow(), durationMs, false});
}

void C_ZR_BLINKING_MODE::SetItemsHidden(int32_t zoneIndex, bool hidden) {
  auto* zone = lpZRList ? dynamic_cast<cZRFoodMaterial*>(lpZRList->GetZone(zoneIndex)) : nullptr;
  if (!zone) return;
  for (int32_t slot : zone->ItemSlots()) {
    cResourceInstance* item = zone->GetItem(slot);
    if (!item || !item->lpModel) continue;
    item->lpModel->bNeverCulled = hidden ? 1 : 0;
    if (hidden)
      item->lpModel->Hide(1);
    else
      item->lpModel->Unhide(1);
  }
}

void C_ZR_BLINKING_MODE::Update() {
  const uint32_t now = Time.GetNow();
  for (auto it = Entries.begin(); it != Entries.end();) {
    S_ENTRY& e = *it;
    // The unsigned difference stays right when the clock wraps past its maximum.
    const uint32_t t = now - e.dwStart;
    if (t >= static_cast<uint32_t>(e.iDuration)) {
      // An entry that ends in its hidden part must give the items back, as nothing else here
      // would.
      if (e.bHidden) SetItemsHidden(e.iZoneIndex, false);
      it = Entries.erase(it);
      continue;
    }
    // At t = 2250 the remainder is 1050, past 999, so the items are hidden; at 2400 they show
    // again.
    const bool hide = t % PERIOD > SHOWN_PART;
    if (hide != e.bHidden) {
      SetItemsHidden(e.iZoneIndex, hide);
      e.bHidden = hide;
    }
    ++it;
  }
}

void C_ZR_BLINKING_MODE_InitPack() {
  C_ZR_BLINKING_MODE_ClosePack();
  lpZRBlinkingMode = new C_ZR_BLINKING_MODE;
}

void C_ZR_BLINKING_MODE_ClosePack() {
  delete lpZRBlinkingMode;
  lpZRBlinkingMode = nullptr;
}

void C_ZR_BLINKING_MODE_AddZone(int32_t zoneId, int32_t durationMs) {
  if (lpZRBlinkingMode) lpZRBlinkingMode->AddZone(zoneId, durationMs);
}

void C_ZR_BLINKING_MODE_Update() {
  NoteTrace("C_ZR_BLINKING_MODE_Update");
  if (lpZRBlinkingMode) lpZRBlinkingMode->Update();
}

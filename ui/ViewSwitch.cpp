#include "ui/ViewSwitch.h"

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "core/GameState.h"
#include "render/CameraSarvekliere.h"

int32_t iLastView = -1;
BYTE bAfterMenuNetwork = 1;
int32_t iCurrentAnthillCamp = 0;

namespace {
bool IsViewShown() { return GetCurrentState() == STATE_ANTHILL || GetCurrentState() == STATE_SURFACE; }
}  // namespace

void ToggleView() {
  // Without an anthill camera (network games) the surface stays.
  if (GetCurrentState() == STATE_SURFACE && !lpCameraSarvekliere) return;
  if (IsViewShown()) PopState();
}

void GoToView(int32_t view, int32_t camp) {
  if (view != STATE_ANTHILL && view != STATE_SURFACE) return;
  // The view shown is left before the current anthill changes, so that it keeps the
  // camera's look-at for the anthill it showed.
  if (IsViewShown()) PopState();
  if (view == STATE_ANTHILL) IhmSetCurrentAnthill(camp);
  iLastView = -1;
  i_LocalOptionLancement = view;
}

void IhmSetCurrentAnthill(int32_t camp) {
  iCurrentAnthillCamp = camp;
  if (lpCameraSarvekliere && lpTheAnthills && lpTheAnthills->GetAnthill(camp)) lpCameraSarvekliere->SetAnthill(camp);
}

void CenterAnthillCameraOnDefaultPlace() {
  C_AH_ANTHILL* viewed =
      lpCameraSarvekliere && lpTheAnthills ? lpTheAnthills->GetAnthill(lpCameraSarvekliere->iAnthillId) : nullptr;
  if (viewed)
    viewed->CenterCameraOnPlace(-1);
  else if (lpCameraSarvekliere)
    lpCameraSarvekliere->iMode = CameraSarvekliere::MODE_NORMAL;
}

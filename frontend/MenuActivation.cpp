// What an activated control does: which controls of the page may be used, the
// effect's part that belongs to the menus, and the link it follows.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/GameState.h"
#include "core/IniFile.h"
#include "core/MainWindow.h"
#include "frontend/MenuEffects.h"
#include "frontend/MenuLists.h"
#include "frontend/MenuLobby.h"
#include "frontend/MenuParts.h"
#include "frontend/MenuPreferences.h"
#include "frontend/MenuText.h"
#include "frontend/Menus.h"
#include "net/Reseau.h"
#include "platform/win/Time.h"
#include "render/CameraSarvekliere.h"
#include "render/FontTexts.h"
#include "render/Lumiere.h"
#include "sound/SoundManage.h"
#include "surface/Meteo.h"
#include "ui/InterfaceJeu.h"
#include "world/Niveaux.h"

// What the activated control does: the control rules of the page first, then the
// effect's own work, then its link. -2 when the menus were left during the frame.
int cMenus::DoEffect() {
  MenuPage* p = Page(iCurrentPage);
  if (!p) return -1;
  UpdateControlStates(*p);
  MenuAction action = ActivatedAction();
  KeepOffUnplayableSkirmish(action);
  if (RunEffect(action) || FollowLink(*p, action.iLink)) return -2;
  if (!Received.bLeftButton) iPressed = -1;
  if (!Received.bDoubleClick) iDoubleClicked = -1;
  // A dragged check-scroll sends the options once, when it is let go.
  if (bGameSettingsChanged && iRightDrag == -1) {
    lpLobby->SendSettings();
    bGameSettingsChanged = 0;
  }
  iActivated = -1;
  return action.iResult;
}

void cMenus::UpdateControlStates(MenuPage& p) {
  const DWORD now = GetTickCount();
  for (int i = 0; i < MENU_NB_CONTROLS; ++i) {
    MenuControl* c = p.Controls[i].get();
    if (!c) continue;
    ApplyNetworkDeactivation(*c);
    if (c->Delay > 0) {
      if (now - c->dwDelayStart >= static_cast<DWORD>(c->Delay)) {
        c->bActive = c->bEnabled = 1;
        c->Delay = 0;
        if (p.iSelected == i) SetFocus(i);
      } else {
        c->bActive = 0;
      }
    } else {
      c->bActive = c->bEnabled;
    }
  }
  if (CampaignChoicePage >= 0 && iCurrentPage == CampaignChoicePage && lpNiveaux)
    for (int i = 2; i <= 3; ++i)
      if (MenuControl* c = p.Controls[i].get())
        c->bActive = c->bActive && lpNiveaux->IsCampaignCompleted(i - 2, Difficulty);
  for (int i = 0; i < MENU_NB_CONTROLS; ++i)
    if (MenuControl* c = p.Controls[i].get()) ApplyControlRules(*c, i);
  lpLists->UpdateAllianceBoxes();
}

// A control that needs something the page lacks makes its target inactive.
void cMenus::ApplyControlRules(MenuControl& c, int index) {
  auto deactivate = [this](int target) {
    if (MenuControl* t = Control(target)) t->bActive = 0;
  };
  // After a victory the last game is the next mission's start, whatever older game
  // the player's folder still holds.
  if (c.iEffect == EFFECT_LAUNCHCURRENTCAMPAIGN && !bLastGamePending && !LastSaveExists()) c.bActive = 0;
  if (c.iType == MENU_EDITTEXT && !c.szText[0]) {
    deactivate(c.TypeParam4);
    deactivate(c.TypeParam5);
  }
  if ((c.iType == MENU_FILELIST || c.iType == MENU_LIST) && (lpLists->ControlIndex() != index || lpLists->Row() < 0))
    deactivate(c.TypeParam4);
  if (c.iType == MENU_IALIST) {
    bool anyOpen = false;
    for (int s = 1; s < MENU_NB_SLOTS; ++s) anyOpen = anyOpen || lpLobby->Slot(s).iCode != -2;
    if (!anyOpen) deactivate(c.TypeParam4);
  }
  if (c.iType == MENU_PLAYERCONNECTLIST && (c.TypeParam5 == 1 || c.TypeParam5 == 2)) {
    // The game can start when a guest sits in an open slot, or when every player
    // of the session does.
    int seated = 0, guests = 0;
    for (int s = 0; s < MENU_NB_SLOTS; ++s)
      if (lpLobby->Slot(s).iCode == SLOT_OPEN && lpLobby->Slot(s).iPlayerId != 0) {
        ++seated;
        if (s > 0) ++guests;
      }
    const bool ready = c.TypeParam5 == 1 ? guests > 0 : lpReseau && seated == lpReseau->NbPlayers;
    if (!ready) deactivate(c.TypeParam4);
  }
  if (!lpLobby->ConnectionAvailable(c)) c.bActive = 0;
}

cMenus::MenuAction cMenus::ActivatedAction() {
  MenuAction action;
  if (const MenuControl* a = Control(iActivated)) action = {a->iEffect, a->Link, a->EffectParam};
  // A chosen row flows into the list's edit; a double click goes on to what the edit's
  // Enter would do.
  const MenuControl* list = Control(iActivated);
  const int row = lpLists->Row();
  const std::vector<std::string>& rows = lpLists->Texts();
  if (!list || iActivated != lpLists->ControlIndex() || (list->iType != MENU_FILELIST && list->iType != MENU_LIST) ||
      row < 0 || row >= static_cast<int>(rows.size()))
    return action;
  MenuControl* edit = Control(list->TypeParam3);
  if (!edit || edit->iType != MENU_EDITTEXT) return action;
  const size_t room = static_cast<size_t>(std::clamp(edit->TypeParam1, 0, kMenuMaxEditLength));
  const std::string text = rows[static_cast<size_t>(row)].substr(0, room);
  std::snprintf(edit->szText, sizeof edit->szText, "%s", text.c_str());
  edit->iValue = static_cast<int>(text.size());
  if (edit->iEffect == EFFECT_MODIFYVARIABLE) ModifyVariable(*edit);
  const MenuControl* next = Control(edit->TypeParam3);
  if (Received.bDoubleClick && next && next->bActive) {
    iActivated = edit->TypeParam3;
    action = {next->iEffect, next->Link, next->EffectParam};
  }
  return action;
}

// A link into the skirmish set-up with a map that has no room for its camps stays on
// the page.
void cMenus::KeepOffUnplayableSkirmish(MenuAction& action) {
  if (action.iLink < 0 || action.iLink != SkirmishConfigPage || iCurrentPage == SkirmishConfigPage) return;
  const std::string map = lpLists->EditText();
  const BYTE skirmish = bSkirmish;
  bSkirmish = 1;
  const bool playable = !map.empty() && IsPlayableMaxCamps(ReadMapMaxCampsOf(map.c_str()));
  bSkirmish = skirmish;
  if (!playable) action.iLink = -1;
}

bool cMenus::RunEffect(MenuAction& action) {
  const MenuControl* named = Control(action.iParam);
  // An effect that does nothing here leaves the page where it is.
  auto refuse = [&action] { action.iResult = action.iLink = -1; };
  switch (action.iResult) {
    case EFFECT_RESUME:
      if (MenuNetworkGame()) {
        SendMenuSignal();
        return false;
      }
      return ResumeGame();
    case EFFECT_EXIT:
      PopAllStates();
      if (lpWndSarvek) lpWndSarvek->PostMessage(WM_USER, 0, 0);
      return true;
    case EFFECT_LAUNCHNEWCAMPAIGN_EASY:
    case EFFECT_LAUNCHNEWCAMPAIGN_MEDIUM:
    case EFFECT_LAUNCHNEWCAMPAIGN_HARD: Difficulty = action.iResult - EFFECT_LAUNCHNEWCAMPAIGN_EASY + 1; break;
    case EFFECT_LAUNCHCURRENTCAMPAIGN:
      if (!bLastGamePending) LaunchSavedGame("LastSave");
      break;
    case EFFECT_LAUNCHCURRENTMAP:
      if (lpNiveaux && named) lpNiveaux->SelectLevelByName(named->szText);
      break;
    case EFFECT_LAUNCHSAVEDGAME:
      // A name that cannot be a file of the player's folder loads nothing.
      if (!named || !LaunchSavedGame(named->szText)) refuse();
      break;
    case EFFECT_SAVEGAME:
      // A refused or failed save says why, and leaves the menus all the same; a name
      // that cannot be a file of the player's folder saves nothing and stays.
      if (!named || !IsSafeSaveName(named->szText)) {
        refuse();
        break;
      }
      SaveNamedGame(named->szText);
      return !MenuNetworkGame() && ResumeGame();
    case EFFECT_LAUNCHSKIRMISHMAP:
      if (!lpLists->LaunchSkirmish()) refuse();
      break;
    case EFFECT_NEWPLAYERNAME: {
      const bool picked =
          named && named->TypeParam2 >= 0 && named->TypeParam2 == lpLists->ControlIndex() && lpLists->Row() >= 0;
      if (!named || !NewPlayerName(named->szText, picked)) action.iLink = -1;
      break;
    }
    case EFFECT_ERASEPLAYERNAME:
      if (!ErasePlayerName()) action.iLink = -1;
      break;
    case EFFECT_MODIFYVARIABLE:
    case EFFECT_MODIFYMULTIVARIABLE:
      if (const MenuControl* a = Control(iActivated)) ModifyVariable(*a);
      if (action.iResult == EFFECT_MODIFYMULTIVARIABLE) bGameSettingsChanged = 1;
      break;
    case EFFECT_LAUNCH_MAP_BY_NUMBER: iMapNumber = action.iParam; break;
    default:
      if (action.iResult >= EFFECT_LAUNCHMULTIGAME && action.iResult <= EFFECT_CLOSECONNECTION)
        lpLobby->NetworkEffect(action.iResult, action.iLink, action.iParam);
      break;
  }
  return false;
}

// A link to a page enters it; -2 and below go back a page (or to the main page for -2,
// or to the game for another one when there is no page to go back to).
bool cMenus::FollowLink(MenuPage& p, int link) {
  if (link >= 0) {
    if (Page(link)) SetPage(link, 1);
    return false;
  }
  if (link == -1) return false;
  if (p.iPreviousPage >= 0 && Page(p.iPreviousPage)) {
    const int previous = p.iPreviousPage;
    SetPage(previous, 2);
    if (previous == 6) bSkirmish = 0;
  } else if (link == -2) {
    SetPage(MainPage, 2);
  } else {
    return ResumeGame();
  }
  return false;
}

bool cMenus::ResumeGame() {
  // Without a game below the menus there is nothing to go back to.
  if (!IsStateActive(STATE_MISSION)) return false;
  // Leaving the menu state deletes this object: nothing of it is touched afterwards.
  PopState();
  if (lpWndSarvek) lpWndSarvek->bGameLoop = 1;
  if (InterfaceJeu && InterfaceJeu->Curseur) InterfaceJeu->Curseur->Show(1);
  ActiveTextesPolices();
  return true;
}

void cMenus::ModifyVariable(const MenuControl& c) {
  if (c.lpTextVariable && (c.iType == MENU_EDITTEXT || c.iType == MENU_LONGEDIT)) {
    // The preference texts hold 64 bytes; a longer text is cut.
    const size_t n = std::min(std::strlen(c.szText), static_cast<size_t>(MENU_LABEL_LENGTH - 1));
    std::memcpy(c.lpTextVariable, c.szText, n);
    c.lpTextVariable[n] = 0;
  }
  if (c.lpVariable && (c.iType == MENU_CHECKBOX || c.iType == MENU_HSCROLLBAR || c.iType == MENU_CHECKSCROLL))
    *c.lpVariable = c.iValue;
  if (c.lpVariable2 && c.iType == MENU_CHECKSCROLL) *c.lpVariable2 = c.iValue2;
  ApplyPreference(c.lpVariable, c.lpTextVariable);
}

void cMenus::ApplyPreference(int* variable, const char* text) {
  const struct {
    int* volume;
    int line;
  } kVolumes[] = {{&GLOBALSOUNDVOLUME, MIXER_LINE_SPEAKERS},
                  {&CDSOUNDVOLUME, MIXER_LINE_COMPACTDISC},
                  {&SFXSOUNDVOLUME, MIXER_LINE_WAVEOUT}};
  for (const auto& v : kVolumes)
    if (variable == v.volume) {
      // A bar longer than the percent's 100 sets no louder a mixer.
      *variable = std::clamp(*variable, 0, 100);
      if (lpSoundKernel) lpSoundKernel->SetMixerVolume(v.line, *variable * 65535 / 100);
    }
  if (variable == &LIGHTMAP) bAnthillLightMap = LIGHTMAP == 1 ? 1 : 0;
  if (variable == &NIGHTEFFECTS) bNightEffects = NIGHTEFFECTS == 1 ? 1 : 0;
  if (variable == &HIGHMINIMAPDETAILS) {
    bMiniatureRooms = HIGHMINIMAPDETAILS & 1;
    if (InterfaceJeu) {
      InterfaceJeu->MiniMap.bSmoothing = HIGHMINIMAPDETAILS & 1;
      InterfaceJeu->MiniMap.bImageDirty = 1;
    }
  }
  if (variable == &WEATHEREFFECTS) {
    bWeatherEffects = WEATHEREFFECTS == 1 ? 1 : 0;
    if (!bWeatherEffects && lpMeteo3D) {
      lpMeteo3D->StopStorm();
      lpMeteo3D->StopRain();
      if (lpSoundManage) lpSoundManage->ResetWeather();
    }
  }
  if (!text || !lpReseau) return;
  if (text == szPlayerName) CopyMenuText(lpReseau->szPlayerName, sizeof lpReseau->szPlayerName, text);
  if (text == szSessionName) CopyMenuText(lpReseau->szSessionName, sizeof lpReseau->szSessionName, text);
  if (text == szIPAddress) CopyMenuText(lpReseau->szIpAddress, sizeof lpReseau->szIpAddress, text);
  if (text == szPhoneNumber) CopyMenuText(lpReseau->szPhoneNumber, sizeof lpReseau->szPhoneNumber, text);
}

#include "app/Console.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/DiscoMode.h"
#include "anthill/RoomOfStock.h"
#include "anthill/TheAnthills.h"
#include "app/Mission.h"
#include "core/Chronos.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/Options.h"
#include "insects/ElementGroupe.h"
#include "insects/Insecte.h"
#include "insects/Projectile.h"
#include "insects/Unit3D.h"
#include "mission/MissionWorld.h"
#include "mission/WinLevel.h"
#include "mission/ZoneEffets.h"
#include "net/Reseau.h"
#include "net/Resynchro.h"
#include "render/Font.h"
#include "render/ObjetSarvek3D.h"
#include "render/QspSquare.h"
#include "render/S3DEngine.h"
#include "render/Screen.h"
#include "render/ScreenPresent.h"
#include "save/SaveLoad.h"
#include "sound/SoundManage.h"
#include "surface/MapModifs.h"
#include "surface/Terrain.h"
#include "surface/ZRList.h"
#include "ui/CartridgeControl.h"
#include "ui/Controle.h"
#include "ui/Ihm.h"
#include "ui/IhmControles.h"
#include "ui/InterfaceJeu.h"
#include "ui/MapEvents.h"
#include "ui/Minimap.h"
#include "ui/Selection.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmeeManager.h"
#include "world/CodedAction.h"
#include "world/GroupCreation.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

// The console's last answer, also shown over the top of the view for a few seconds.
std::string szCheatAnswer;
enum { ANSWER_TIME_MS = 6000, ANSWER_FONT = 0 };

// The console's line is this high at the top of the screen.
const int32_t LINE_HEIGHT = 18;

void CheatAnswer(const std::string& text) {
  szCheatAnswer = text;
  std::fprintf(stderr, "%s\n", text.c_str());
  if (cFont* font = lpPolices[ANSWER_FONT]) {
    // Laid out in lines as wide as the screen, and moved from the middle of the view
    // to just under the console's line: a long answer (the list of the commands) reads
    // whole, none of it above the screen or over the view's own texts.
    cTextLine answer(text.c_str(), nullptr, 0, ANSWER_TIME_MS, TEXTE_MULTILIGNES);
    const LONG height = answer.rc.bottom - answer.rc.top;
    answer.rc.top = LINE_HEIGHT + 4;
    answer.rc.bottom = answer.rc.top + height;
    font->AjouteTexte(&answer);
  }
}

const int32_t WORD_LIMIT = 127;
const int32_t LAST_WORLD_INDEX = 8192;
const int32_t KILLED_BY_CONSOLE = 5;
const int32_t STOCK_UNITS = 400;
const int32_t FOOD_CODE = 16;
const int32_t MATERIAL_CODE = 0;
const int32_t CONSOLE_ZONE_EFFECT = 5;

std::vector<uint8_t>* lpSynchroBuffer = nullptr;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A signed decimal as the console reads its numbers: leading blanks skipped, reading
// stops at the first character that is not a digit; no number reads 0.
int32_t ReadNumber(const char* text) {
  while (IsBlank(*text)) ++text;
  bool negative = false;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  int64_t value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    value = value * 10 + (*text - '0');
    if (value > 0x7fffffff) value = 0x7fffffff;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

// The words of a line, split at blanks.
std::vector<std::string> Words(const char* line) {
  std::vector<std::string> words;
  for (const char* p = line; *p;) {
    while (IsBlank(*p)) ++p;
    const char* start = p;
    while (*p && !IsBlank(*p)) ++p;
    if (p > start) words.emplace_back(start, p);
  }
  return words;
}

bool OnlyBlanks(const char* text) {
  while (IsBlank(*text)) ++text;
  return *text == '\0';
}

// The group of a world index in 0..8192; null for any other number or object.
GroupeDravonel* GroupAt(int32_t index) {
  if (index < 0 || index > LAST_WORLD_INDEX) return nullptr;
  return GetGroupFromWorldId(index);
}

// The world objects of the selection's icons, in selection order.
template <typename Visit>
void ForEachSelectedGroup(Visit visit) {
  if (!lpSelection) return;
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) {
    ObjetMonde* object = SelectedObject(c);
    if (object && object->lpGroup) visit(object->lpGroup);
  }
}

// The ground point under the mouse; false without a terrain.
bool GroundUnderMouse(float* x, float* y) {
  if (!sol) return false;
  sol->PickGroundPoint(iMouseX, iMouseY, x, y);
  return true;
}

// ---------------------------------------------------------------------------------
// The commands; each is given the whole line.

void CheatShowMap(const char*) {
  if (InterfaceJeu) InterfaceJeu->MiniMap.ResetVisibility();
  ZoneIcones::RevealCampIcons();
}

void CheatMarche(const char*) { bMarche = bMarche ? 0 : 1; }

void CheatAnimation(const char* line) {
  // "a" followed by a blank and a digit: the line's third character.
  if (line[1] != ' ' || !std::isdigit(static_cast<unsigned char>(line[2]))) {
    bFreezeAnimations = 0;
    return;
  }
  const int32_t n = line[2] - '0';
  bFreezeAnimations = 0;
  if (lpS3DEngine)
    for (int32_t i = 0; i <= lpS3DEngine->iHighestUnit; ++i)
      if (Unit3D* unit = lpS3DEngine->GetUnit(i); unit && unit->lpOwner) unit->lpOwner->SetAnimation(n, 1, ANIM_NONE);
  bFreezeAnimations = 1;
}

void CheatStop(const char* line) {
  const int32_t index = ReadNumber(line + 4);
  if (index < 0 || index > LAST_WORLD_INDEX) return;
  if (ObjetMonde* object = GetObjetMonde(index)) object->bCheatStop = object->bCheatStop ? 0 : 1;
}

void CheatKill(const char* line) {
  if (OnlyBlanks(line + 4)) {
    // Each member dies as a blow kills it: its death animation, a flyer's fall to the
    // ground and the lost icon's event. Every member is collected first, as a group
    // whose last member dies leaves the world.
    std::vector<ElementGroupe*> members;
    ForEachSelectedGroup([&](GroupeDravonel* g) {
      g->CollectMembers();
      members.insert(members.end(), CollectedMembers, CollectedMembers + NbCollectedMembers);
    });
    for (ElementGroupe* m : members) {
      m->iDeathCause = KILLED_BY_CONSOLE;
      m->Kill();
    }
    return;
  }
  if (GroupeDravonel* g = GroupAt(ReadNumber(line + 4))) {
    g->iDeathCause = KILLED_BY_CONSOLE;
    g->KillAllMembers();
  }
}

void CheatCreateGroup(const char* line) {
  // The first one to three digits of the line: the number of groups.
  const char* p = line;
  while (*p && !std::isdigit(static_cast<unsigned char>(*p))) ++p;
  int32_t groups = 0;
  for (int i = 0; i < 3 && std::isdigit(static_cast<unsigned char>(*p)); ++i, ++p) groups = groups * 10 + (*p - '0');
  // The digits of the third word: the members of each group.
  const std::vector<std::string> words = Words(line);
  int64_t count = 0;
  if (words.size() >= 3)
    for (char c : words[2])
      if (std::isdigit(static_cast<unsigned char>(c))) {
        count = count * 10 + (c - '0');
        if (count > INT32_MAX) return CheatAnswer("CreateGroup: the number \"" + words[2] + "\" is too large");
      }
  const char* m = std::strchr(line, 'm');
  if (!m) return CheatAnswer("CreateGroup: no class name (a name beginning with m)");
  if (!lpS3DEngine || !lpTheCamps || !lpGlobals) return CheatAnswer("CreateGroup: no mission is running");
  const std::string name = Words(m).empty() ? std::string(m) : Words(m)[0];
  DefObjet3D* model = nullptr;
  if (!lpS3DEngine->FindDefObjet3D(m, &model) || !model)
    return CheatAnswer("CreateGroup: there is no class \"" + name + "\"");
  const int32_t classIndex = model->iClasse;
  const int32_t race = model->iRace;
  if (race < 0 || race > 8 || classIndex < 0 || classIndex >= NB_INSECT_CLASSES)
    return CheatAnswer("CreateGroup: the class \"" + name + "\" is no insect's");
  int32_t camp = -1;
  for (int32_t c = 0; c < 16 && camp < 0; ++c)
    if (lpTheCamps->GetCamp(c) && lpTheCamps->GetCampRace(c) == race) camp = c;
  if (camp < 0) return CheatAnswer("CreateGroup: no camp of the race of \"" + name + "\"");
  float x, y;
  if (!GroundUnderMouse(&x, &y)) return CheatAnswer("CreateGroup: the mouse is not over the ground");
  for (int32_t g = 0; g < groups; ++g) {
    S_GROUP_CREATION record;
    record.camp = camp;
    record.x = x;
    record.y = y;
    record.count = static_cast<int32_t>(count);
    record.lpModel = model;
    CreateGroup(GroupCodeOfClass(classIndex), classIndex, &record);
  }
}

void CheatCodeAction(const char* line) {
  const std::vector<std::string> words = Words(line);
  if (words.size() < 5) return;
  const int32_t index = ReadNumber(words[1].c_str());
  if (index < 0 || index > LAST_WORLD_INDEX) return;
  ObjetMonde* object = GetObjetMonde(index);
  if (!object) return;
  const float a = static_cast<float>(ReadNumber(words[3].c_str()));
  const float b = static_cast<float>(ReadNumber(words[4].c_str()));
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(words[2][0])));
  if (ArmeeDravonel* army = object->lpArmy; army && !object->lpGroup) {
    // An army takes its own move, attack and stop orders.
    if (letter == 'G') army->OrderMove(a, b);
    if (letter == 'A') army->OrderAttack(static_cast<int32_t>(a), 0);
    if (letter == 'P') army->OrderStop();
    return;
  }
  GroupeDravonel* group = object->lpGroup;
  if (!group) return;
  int32_t code;
  switch (letter) {
    case 'G': code = ORDER_MOVE; break;
    case 'R': code = ORDER_JOIN; break;
    case 'A': code = ORDER_ATTACK; break;
    case 'P': code = ORDER_IDLE; break;
    case 'F': code = ORDER_FLEE; break;
    case 'C': code = ORDER_HOLD; break;
    default: return;
  }
  group->GiveOrder(code, LEVEL_PLAYER, a, b, 0);
}

void CheatDisco(const char*) {
  iDiscoMode = iDiscoMode == 0 ? 2 : 1;
  if (iDiscoMode == 2) PlayAnthillMusic(".\\WAVES\\Disco.wav");
}

void CheatGoToAnthill(const char* line) {
  const char* p = line;
  while (*p && !std::isdigit(static_cast<unsigned char>(*p))) ++p;
  const int32_t camp = *p ? ReadNumber(p) : CampJoueur;
  if (camp < 0 || camp >= 16 || !lpTheAnthills || !lpTheAnthills->GetAnthill(camp)) return;
  Ihm::SetCurrentAnthill(camp);
}

// The first stock room of the player's anthill that is not full gets the units.
void StoreInFirstStockRoom(int32_t code) {
  C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
  if (!anthill) return;
  for (int32_t i = 0; i < C_AH_ANTHILL::NB_PLACES; ++i)
    if (auto* room = dynamic_cast<C_AH_ROOM_OF_STOCK*>(anthill->GetPlace(i)); room && !room->bFull) {
      room->Store(code, 0, STOCK_UNITS, nullptr);
      return;
    }
}

void CheatWannaFood(const char*) { StoreInFirstStockRoom(FOOD_CODE); }
void CheatWannaMat(const char*) { StoreInFirstStockRoom(MATERIAL_CODE); }

void CheatAutoBoom(const char*) {
  std::vector<GroupeDravonel*> groups;
  ForEachSelectedGroup([&](GroupeDravonel* g) { groups.push_back(g); });
  for (GroupeDravonel* g : groups) {
    const int32_t last = g->Members.GetHighestSlot();
    for (int32_t slot = 0; slot <= last; ++slot) {
      ElementGroupe* member = g->Members.Get(slot);
      if (!member) continue;
      // The next member in the list; the last has none and is left as it is.
      ElementGroupe* next = nullptr;
      for (int32_t s = slot + 1; s <= last && !next; ++s) next = g->Members.Get(s);
      if (!next) continue;
      member->dwInsectCible = next;
      member->status = STATE_SHOOTING;
    }
    g->UpdateMemberFights();
  }
}

void CheatAlerte(const char* line) {
  const int32_t kind = ReadNumber(line + 6);
  if (kind < 0 || kind > 6 || !lpTheMapEvents) return;
  lpTheMapEvents->AddEvent(kind, 400, 400);
}

void CheatWinLevel(const char*) { WinLevel(); }

void CheatLoseLevel(const char*) {
  bOpenMenusRequest = 1;
  iNextPage = DefeatPage;
}

void CheatDayNight(const char*) { bFreezeLights = bFreezeLights ? 0 : 1; }

void CheatEditeur(const char*) {
  if (!lpMapModifs) return;
  if (lpMapModifs->bEdit)
    lpMapModifs->StopEdit();
  else
    lpMapModifs->StartEdit();
}

// Resources of the zones stop growing and falling, or start again.
void CheatRessource(const char*) {
  if (lpZRList) lpZRList->bActiveRessourceGeneration = lpZRList->bActiveRessourceGeneration ? 0 : 1;
}

void CheatAlliance(const char* line) {
  const std::vector<std::string> words = Words(line);
  if (words.size() < 3 || !lpTheCamps) return;
  const int32_t a = ReadNumber(words[1].c_str()), b = ReadNumber(words[2].c_str());
  if (!lpTheCamps->GetCamp(a) || !lpTheCamps->GetCamp(b)) return;
  lpTheCamps->MakeAllies(a, b);
  lpTheCamps->MakeAllies(b, a);
}

void CheatZoneEffect(const char* line) {
  const char* p = line + 10;
  char* end = nullptr;
  const double radius = std::strtod(p, &end);
  if (end == p || !(radius > 0.0) || !The_Zone_Effets) return;
  float x, y;
  if (!GroundUnderMouse(&x, &y)) return;
  The_Zone_Effets->CreateZoneEffect(CONSOLE_ZONE_EFFECT, static_cast<float>(radius), x, y, CampJoueur, nullptr);
}

void SetCartridge(const char* line, int32_t skip, bool enable) {
  if (C_CARTRIDGE_CONTROL* cartridge = FindCartridgeControl(ReadNumber(line + skip))) cartridge->SetEnabled(enable);
}
void CheatEnableCart(const char* line) { SetCartridge(line, 10, true); }
void CheatDisableCart(const char* line) { SetCartridge(line, 11, false); }

void CheatSynchroSave(const char*) {
  if (!lpSaveLoad) return;
  const S_SAVED_PARTS world = SavedPartsOfTheWorld();
  const int size = lpSaveLoad->SizeNetworkState(world);
  if (size <= 0) return;
  auto* buffer = new (std::nothrow) std::vector<uint8_t>();
  if (!buffer) return;
  try {
    buffer->resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    delete buffer;
    return;
  }
  // A state that could not be written keeps the world as it is.
  if (!lpSaveLoad->SaveNetworkState(world, buffer->data(), static_cast<DWORD>(buffer->size()))) {
    delete buffer;
    return;
  }
  FreeCheatSynchroBuffer();
  lpSynchroBuffer = buffer;
  TearDownWorld();
}

void CheatSynchroLoad(const char*) {
  if (!lpSynchroBuffer || !lpSaveLoad) return;
  lpSaveLoad->LoadNetworkState(SavedPartsOfTheWorld(), lpSynchroBuffer->data(),
                               static_cast<DWORD>(lpSynchroBuffer->size()));
  FreeCheatSynchroBuffer();
}

struct S_CHEAT_ROW {
  const char* word;
  void (*handler)(const char* line);
};

const S_CHEAT_ROW CheatTable[] = {
    {"showmap", CheatShowMap},
    {"marche", CheatMarche},
    {"a", CheatAnimation},
    {"stop", CheatStop},
    {"kill", CheatKill},
    {"CreateGroup", CheatCreateGroup},
    {"CodeAction", CheatCodeAction},
    {"Disco", CheatDisco},
    {"GoToAnthill", CheatGoToAnthill},
    {"wannaFood", CheatWannaFood},
    {"wannaMat", CheatWannaMat},
    {"AutoBoom", CheatAutoBoom},
    {"Alerte", CheatAlerte},
    {"WinLevel", CheatWinLevel},
    {"LoseLevel", CheatLoseLevel},
    {"daynight", CheatDayNight},
    {"Editeur", CheatEditeur},
    {"Alliance", CheatAlliance},
    {"ZoneEffect", CheatZoneEffect},
    {"EnableCart", CheatEnableCart},
    {"DisableCart", CheatDisableCart},
    {"SynchroSave", CheatSynchroSave},
    {"SynchroLoad", CheatSynchroLoad},
    {"ressource", CheatRessource},
};

bool SameWord(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool IsInput(UINT message) {
  return (message >= WM_KEYDOWN && message <= WM_SYSCHAR) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

}  // namespace

int32_t CheatDispatch(const char* line) {
  szCheatAnswer.clear();
  if (!line || !*line) return -1;
  // The commands change the shared world outside the lockstep of a network game.
  if (IsNetworkGame()) {
    CheatAnswer("The console gives no command in a network game");
    return -1;
  }
  size_t end = 0;
  while (line[end] && line[end] != ' ') ++end;
  const std::string word(line, std::min<size_t>(end, WORD_LIMIT));
  if (word.empty()) return -1;
  for (const S_CHEAT_ROW& row : CheatTable)
    if (SameWord(word, row.word)) {
      row.handler(line);
      return 0;
    }
  std::string known;
  for (const S_CHEAT_ROW& row : CheatTable) known += std::string(known.empty() ? "" : " ") + row.word;
  CheatAnswer("Unknown command \"" + word + "\"; the commands are: " + known);
  return -1;
}

const std::string& GetCheatAnswer() { return szCheatAnswer; }

cCheatLine::eResult cCheatLine::Feed(const MSG& msg) {
  if (msg.message != WM_CHAR) return GOES_ON;
  const unsigned char c = static_cast<unsigned char>(msg.wParam);
  switch (c) {
    case 0x0D: return OK;
    case 0x1B: return CANCEL;
    case 0x08:
      if (!text.empty()) text.pop_back();
      return GOES_ON;
    default:
      if (c >= 0x20 && text.size() < MAX_TEXT) text.push_back(static_cast<char>(c));
      return GOES_ON;
  }
}

void cCheatLine::Draw() const {
  if (!lpScreen || !lpScreen->GetBackBuffer()) return;
  // The game stands still under the line, but its picture stays.
  RenderS3DEngine(lpScreen, 0);
  const RECT box{0, 0, ControleScreenWidth(), LINE_HEIGHT};
  // Pure black is the colour the 3D view shows through.
  lpScreen->SetCouleur(16, 24, 32);
  lpScreen->AfficheBlockCouleur(&box);
  lpScreen->SetCouleur(23, 85, 96);
  lpScreen->AfficheRectangle(&box);
  if (cFont* font = lpPolices[0]) {
    const std::string shown = "> " + text + "_";
    const RECT inside{4, 0, box.right - 4, LINE_HEIGHT};
    font->AfficheChaineRect(shown.c_str(), &inside, TEXTE_CENTRE_Y);
  }
  Screen_SwapScreen();
}

void ShowCheatMenu() {
  if (!bDebugConsoleAllowed || IsNetworkGame()) return;
  cCheatLine line;
  PauseClock();
  // Drawing the line draws the whole 3D view under it: it is drawn when its text
  // changed and no other message waits, not once a message.
  bool changed = true;
  for (;;) {
    MSG msg;
    if (changed && !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      line.Draw();
      changed = false;
    }
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // The program is ending: the main loop must see it too.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_CLOSE) {
      PostMessage(msg.hwnd, WM_CLOSE, msg.wParam, msg.lParam);
      break;
    }
    const std::string before = line.Text();
    const cCheatLine::eResult result = line.Feed(msg);
    changed = changed || line.Text() != before;
    if (result == cCheatLine::OK) {
      ResumeClock();
      CheatDispatch(line.Text().c_str());
      return;
    }
    if (result == cCheatLine::CANCEL) break;
    // The line holds the keyboard and the mouse; the window still gets the rest.
    if (!IsInput(msg.message)) DispatchMessage(&msg);
  }
  ResumeClock();
}

const std::vector<uint8_t>* GetCheatSynchroBuffer() { return lpSynchroBuffer; }

void FreeCheatSynchroBuffer() {
  delete lpSynchroBuffer;
  lpSynchroBuffer = nullptr;
}

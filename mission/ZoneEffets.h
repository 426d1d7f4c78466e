// The zone effects of a mission: area effects that arise at a point (an attack's or a
// shot's impact, a death, the console), may show a model and play a sound, wait, and
// then act a number of times on the insects within their radius: their life, their
// group's speed or stress, or a hit on their group. The kinds of effect are read from
// "RefTypeZoneEffetsBase.ini"; one manager per mission holds them and the live effects.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_ANIMATION;
class C_FILE_CHUNKED;
class GroupeDravonel;
class Insecte;
class ObjetSarvek3D;

// What an effect does to each insect it reaches.
enum { ZONE_ACTION_LIFE = 0, ZONE_ACTION_SPEED = 1, ZONE_ACTION_STRESS = 2, ZONE_ACTION_HIT = 3 };
// Whom it reaches: the source insect only, the insects of allied camps, of camps not
// allied, everyone but the source; any other value everyone.
enum { ZONE_WHO_SOURCE = 0, ZONE_WHO_ALLIES = 1, ZONE_WHO_ENEMIES = 2, ZONE_WHO_ALL_BUT_SOURCE = 3 };

// One kind of effect: a section of the catalogue, its index the section's position.
struct S_TYPE_ZONE_EFFET {
  int32_t IdTypeBase = 0;
  int32_t Def_TypeZone = 0;
  int32_t Def_ZoneAction = 0;
  float Rayon = 0.0f;
  float Largeur = 0.0f;
  float Hauteur = 0.0f;
  std::string NameO3d = "NONE";
  std::string NameA3d = "NONE";
  int32_t NumSon = -1;
  float Scale = 1.0f;
  uint32_t TimeToActivate = 0;
  uint32_t TimeDuration = 0;
  uint32_t TimeToRepeat = 1;
  int32_t FlagMouvement = 0;
  int32_t WhoIsAffected = 0;
  // A row whose repeats come to 0 has no period: it was refused when read and starts
  // nothing.
  bool bRefused = false;
};

class C_ZoneEffets {
 public:
  // A new effect of that kind: its own copy of the kind, its model (turned by a draw
  // of the random table, hidden) and the model's animation.
  explicit C_ZoneEffets(const S_TYPE_ZONE_EFFET& type);
  ~C_ZoneEffets();
  C_ZoneEffets(const C_ZoneEffets&) = delete;
  C_ZoneEffets& operator=(const C_ZoneEffets&) = delete;

  // One step of `elapsed` ms; true when the effect is over.
  bool Update(uint32_t elapsed);
  // Makes an insect the source: it is kept by its id and its group's world index and
  // looked up again at each use, so a source that died or was freed counts as none.
  void SetSource(const Insecte* source);
  // The source insect now, alive, or null.
  Insecte* GetWhoAmI() const;

  S_TYPE_ZONE_EFFET LpParamZone;
  float ParamAction = 0.0f;
  float PosX = 0.0f;
  float PosY = 0.0f;
  int32_t Camp = 0;
  int32_t AmIFromAInsecte = 0;
  int32_t IdWhoAmI = -1;
  int32_t iWhoAmIGroup = -1;
  std::unique_ptr<ObjetSarvek3D> lpModel;
  std::unique_ptr<C_ANIMATION> lpAnimation;
  int32_t Activated = 0;
  uint32_t LastDt = 0;
  int32_t NbRepeat = 0;
  int32_t bFinishing = 0;

 private:
  void ShowModel();
  // One action on every insect reached.
  void Apply();
  // Whether the kind's WhoIsAffected leaves that insect out.
  bool IsLeftOut(const Insecte* insect) const;
  void ActOn(Insecte* insect);
};

class C_The_ZoneEffets {
 public:
  enum { MAX_ACTIVE = 1000 };
  static constexpr const char* CATALOGUE = "RefTypeZoneEffetsBase.ini";

  // Reads the catalogue; a missing file gives an empty one.
  C_The_ZoneEffets();
  virtual ~C_The_ZoneEffets();
  C_The_ZoneEffets(const C_The_ZoneEffets&) = delete;
  C_The_ZoneEffets& operator=(const C_The_ZoneEffets&) = delete;

  // The step of every live effect, in slot order; those that are over are deleted.
  void Update(int ms);
  // Starts an effect of a kind with its parameter at a point for a camp; the source
  // insect may be null. Every starter of the game comes here. A kind outside the
  // catalogue, a refused kind or a full list starts nothing.
  virtual void CreateZoneEffect(int32_t type, float parameter, float x, float y, int32_t camp, Insecte* source);

  int32_t GetNbActive() const { return iNbActive; }
  C_ZoneEffets* GetActive(int32_t slot) const { return slot >= 0 && slot < MAX_ACTIVE ? Active[slot].get() : nullptr; }

  std::vector<S_TYPE_ZONE_EFFET> Types;

  // The live effects in a saved game (on a C_The_ZoneEffets, called with the stream):
  // their count, then each in slot order as its kind, its parameter, centre, camp,
  // source (the insect's id and, for an insect's effect, its group's world index),
  // and its timers. The loaded effects replace the live ones; each is made anew from
  // its kind and finds its source insect again by those two numbers. A kind outside
  // the catalogue, more effects than the list holds or a value out of its bounds
  // refuses the load.
  static int C_The_ZoneEffets__SaveLoad(C_FILE_CHUNKED* stream, void* object);

 private:
  void ReadCatalogue();

  std::array<std::unique_ptr<C_ZoneEffets>, MAX_ACTIVE> Active;
  int32_t iNbActive = 0;
};

// The mission's zone effects, owned by the mission's world; null outside a mission.
extern C_The_ZoneEffets* The_Zone_Effets;

// Mission start and close: `effects` becomes the manager The_Zone_Effets names; the
// close forgets it.
void CreateZoneEffets(C_The_ZoneEffets& effects);
void DeleteZoneEffets();

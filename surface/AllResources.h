// The resource items of the surface: pieces of food and building material that lie
// on the ground, grow there or fall from the plants, and that workers take point by
// point. cAllResources owns the catalogue of the 88 resource types and every item of
// the mission; the zones (surface/ZoneRessource.h) create the items and keep their
// slots.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/ObjetSarvek3D.h"
#include "surface/ResourceFiles.h"

// The model of a catalogue stage or of an item, with its optional shadow.
class cResourceObject : public ObjetSarvek3D {
 public:
  // Loads ".\O3D\RES\<name>.O3D".
  cResourceObject(const char* name, int32_t type);
  // A copy of a prototype (hidden or not as the prototype is).
  explicit cResourceObject(const cResourceObject& prototype);
  ~cResourceObject() override;

  // Gives the model its shadow (once), sized by the type.
  void AddShadow(uint32_t randomDraw);
  void DeleteShadow();
  // Takes the position; the shadow lies on the ground below, smaller the higher the
  // model stands.
  void PlaceOnGround(float x, float y, float z, int32_t type);

  ObjetSarvek3D* lpShadow = nullptr;
  float fShadowBase = 0.0f;
  int32_t iType = 0;
  uint32_t dwCreationTick = 0;
};

// One fall path: offsets from the start and the model's turn at each point.
class cHelix {
 public:
  explicit cHelix(std::vector<S_HELIX_POINT> points) : Points(std::move(points)) {}
  int32_t GetNbPoints() const { return static_cast<int32_t>(Points.size()); }
  std::vector<S_HELIX_POINT> Points;
};

// The five fall paths, read by InitPackHelix into the holder handed (the world's) and
// named by lpHelix until ClosePackHelix clears the names; a slot whose file is missing
// or holds no point stays null, and items of that path land at once.
using HelixPaths = std::array<std::unique_ptr<cHelix>, 5>;
extern cHelix* lpHelix[5];
void InitPackHelix(HelixPaths& paths);
void ClosePackHelix();
// HELIX5 for the vertical falls, HELIX3 for types 22 and 23, HELIX1 otherwise.
cHelix* GetHelixForResourceType(int32_t type);

class cResourceInstance {
 public:
  // A cosmetic item (the decorative fall) draws from the view's own generator.
  explicit cResourceInstance(bool cosmetic = false);
  ~cResourceInstance();
  cResourceInstance(const cResourceInstance&) = delete;
  cResourceInstance& operator=(const cResourceInstance&) = delete;

  int32_t RandomModulo(int32_t n);

  int32_t Self_RndIndex = 0;  // the item's own cursor into the random table
  int32_t dwResourceZoneListID = -1;
  int32_t iSlot = -1;
  float fCurrentScale = 0.002f;
  int32_t iHelixPoint = 0;
  float vHelixStartPosition[4] = {};
  uint8_t bStartDeterioration = 0;
  uint8_t bStopGrowth = 0;
  uint8_t bObjectOnGround = 0;
  uint8_t bOK2Extract = 0;
  uint8_t bResourceHide = 1;
  int32_t lTimeBeforeUnhide = 0;
  int32_t iDiversity = 0;
  int32_t iPoints = 0;
  int32_t iMaxPoints = 0;
  uint32_t dwGrowthCounter = 0;
  uint32_t dwDegradationCounter = 0;
  int32_t dwCurrentMesh = 0;
  float vSavedVector[4] = {};
  float fRotationAngle = 0.0f;
  cResourceObject* lpModel = nullptr;  // owned
  cResourceInstance* lpPrev = nullptr;
  cResourceInstance* lpNext = nullptr;
  int32_t iGroupCarrierOMId = -1;
  int32_t iSection = -1;  // the chain section that holds it
  bool bCosmetic = false;
};

class cAllResources {
 public:
  enum { NB_STAGES = 4, NO_DELAY = -10000 };
  enum { FALLING, GROWING, STATIC, NB_SECTIONS };

  struct S_CATALOGUE_ENTRY {
    int32_t iPoints = 0;
    int32_t iExtraStages = 0;
    std::array<std::unique_ptr<cResourceObject>, NB_STAGES> Stages;
  };
  struct S_SECTION {
    cResourceInstance* lpHead = nullptr;
    cResourceInstance* lpTail = nullptr;
    int32_t iCount = 0;
  };

  // Reads SEASONS.INI [RESOURCE] and the catalogue (models loaded from their files).
  cAllResources();
  // The same from records already read (the tests give them without models).
  explicit cAllResources(const std::vector<S_RESOURCE_RECORD>& records);
  ~cAllResources();
  cAllResources(const cAllResources&) = delete;
  cAllResources& operator=(const cAllResources&) = delete;

  cResourceInstance* CreateItem(cResourceObject* model, int32_t zone, int32_t type, int32_t delay);
  // Points left after taking one, or -1 when the item has none or its zone is empty.
  int32_t ExtractPoint(cResourceInstance* item);
  int32_t SetMeshStage(cResourceInstance* item, int32_t stage, bool create);
  void ShowItemModel(cResourceInstance* item);
  void HideItemModel(cResourceInstance* item);

  void UpdateFalling(int32_t dt, bool restart);
  void UpdateGrowth(int32_t dt);
  void UpdateDeterioration(int32_t dt);
  void StopAllGrowth();
  void ClearAllItems();
  // Every item back to no carrier: a save that writes no item must not leave the
  // marks its groups made.
  void ClearCarrierMarks();

  int32_t GetPoints(int32_t type) const;
  int32_t GetStageCount(int32_t type) const;
  const cResourceObject* GetPrototype(int32_t type, int32_t stage) const;
  static float GetGroundHeight(float x, float y);
  static void CreateSmoke(float x, float y);

  // Falling kinds: 10 to 47 but 31 to 33.
  static bool IsFallingType(int32_t type) { return type >= 10 && type <= 47 && !(type >= 31 && type <= 33); }
  static bool IsVerticalFall(int32_t type) { return type == 10 || type == 11 || (type >= 34 && type <= 47); }

  const S_SECTION& Section(int32_t s) const { return Sections[s]; }
  // Files a loaded item in the section its state says: still falling (or landed with
  // no model yet), still growing, or lying. `lying` files a landed falling item with
  // the lying ones, as its model put it there.
  void Refile(cResourceInstance* item, bool lying = false);
  // Files a loaded item in the section it was saved in.
  void FileIn(cResourceInstance* item, int32_t section) { MoveTo(item, section); }
  // The chain from its first item: the falling, growing, then static section.
  cResourceInstance* First() const;

  std::array<S_CATALOGUE_ENTRY, NB_RESOURCE_TYPES> Catalogue;
  int32_t dwMaxInGameObjectsList = 0;
  int32_t lResourceFallingTimeSynchro = 0;
  cResourceInstance* lpDecorative = nullptr;  // owned, in no section
  float fGrowthStepTimePerFrame = 0.0001f;
  float fGrowthThreshold = 0.01f;
  int32_t iGrowthAccumulator = 0;
  int32_t iDecorativeAccumulator = 0;
  int32_t iDecorativeFallClock = 0;

 private:
  void LoadCatalogue(const std::vector<S_RESOURCE_RECORD>& records, bool loadModels);
  void Link(cResourceInstance* item, int32_t section);
  void Unlink(cResourceInstance* item);
  void MoveTo(cResourceInstance* item, int32_t section) {
    Unlink(item);
    Link(item, section);
  }
  // One frame of a falling item, `dt` ms of the game; `first` on its first step. Returns
  // true when it landed.
  bool FallStep(cResourceInstance* item, bool first, int32_t steps, int32_t dt);
  void Land(cResourceInstance* item, float z);
  void UpdateDecorative(int32_t dt);
  void MakeDecorativeItem();

  std::array<S_SECTION, NB_SECTIONS> Sections;
};

extern cAllResources* lpAllResources;
// Outside network games: made at mission start after the script, before the zones.
void InitPackAllResources();
void ClosePackAllResources();

// Per-frame update of the resource zones and their resources: the zones' step, the
// falls, growth (or its end in autumn) and rot. `winterStarted` is set on the frame
// whose start ran the year's end.
void UpdateAllResources(int ms, bool winterStarted);

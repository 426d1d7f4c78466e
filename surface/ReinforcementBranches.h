// Reinforcement branches of a network level: points of the map where a camp's princess
// groups earn new units while that camp alone holds the point. A branch of each type
// gives at most a fixed number of units of one class, one every fixed time; then it
// goes dark for 400 seconds and can be taken again. The model is an animated branch
// lit in its owner's colour.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine3d/V3e.h"

class ByteReader;
class ByteWriter;
class C_ANIMATION;
class C_AH_LIGHT;
class C_SELFRANDOM;
class C_LEVEL_SETUP_SERVICES;

// What a branch's icon needs of the screen; the interface implements it.
class C_BRANCH_ICON_SCREEN {
 public:
  virtual ~C_BRANCH_ICON_SCREEN() = default;
  // The screen point of a world point seen by the outdoor camera; false when it lies
  // outside the screen.
  virtual bool ProjectToScreen(const V3E_VECTOR& point, int32_t* x, int32_t* y) = 0;
  // The branch marker, then the icon of the insect class, at the screen point.
  virtual void DrawBranchIcon(int32_t x, int32_t y, int32_t iconClass) = 0;
};

// The frame the branch's animation shows once set to `frame` and stepped on by `ms`:
// a frame per animation period, not past the last of its `length`.
float BranchFrameAfter(int32_t frame, int32_t ms, int32_t length);

class C_REINFORCEMENT_BRANCH {
 public:
  enum {
    NB_TYPES = 12,
    CHECK_PERIOD_MS = 1000,
    DARK_MS = 400000,
    PACKED_BYTES = 20,
    RANGE_SQUARED = 2500,
  };
  // The branch at the cell; `random` and `setup` are the set-up's and outlive it.
  C_REINFORCEMENT_BRANCH(int32_t column, int32_t row, int32_t type, int32_t campCount, C_SELFRANDOM& random,
                         C_LEVEL_SETUP_SERVICES& setup);
  ~C_REINFORCEMENT_BRANCH();
  C_REINFORCEMENT_BRANCH(const C_REINFORCEMENT_BRANCH&) = delete;
  C_REINFORCEMENT_BRANCH& operator=(const C_REINFORCEMENT_BRANCH&) = delete;

  void Update(int32_t t);
  void Pack(ByteWriter& out) const;
  // Reads the 20 bytes; a state no game can reach (an owner that is no camp of the
  // game, a negative time) throws ByteStreamError and leaves the branch as it was.
  // The model is made again at the next step.
  void Unpack(ByteReader& in);
  void DrawIcon(C_BRANCH_ICON_SCREEN& screen) const;

  // The packed state, read and checked before anything changes (index names the
  // branch in the error).
  struct S_PACKED {
    int32_t progress, cycleTimer, checkPeriod, timePerUnit, owner;
  };
  static S_PACKED Read(ByteReader& in, int32_t index, int32_t campCount);
  void Apply(const S_PACKED& state);

  bool IsExhausted() const { return iUnitsGiven >= iMaxUnits; }
  // The type's class name, icon class, units and time per unit (empty, -1 and 0
  // outside the types).
  static const char* ClassOfType(int32_t type);
  static int32_t IconClassOfType(int32_t type);
  static int32_t MaxUnitsOfType(int32_t type);
  static int32_t TimePerUnitOfType(int32_t type);
  // The owner's light colour.
  static void OwnerColour(int32_t camp, int32_t* r, int32_t* g, int32_t* b);

  float fX, fY;
  int32_t iType;
  int32_t iOwner = -1;
  int32_t iProgress = 0;
  int32_t iCycleTimer = 0;
  int32_t iCheckPeriod = CHECK_PERIOD_MS;
  int32_t iTimePerUnit;
  const char* lpClassName;
  int32_t iUnitsGiven = 0;
  int32_t iMaxUnits;
  std::unique_ptr<C_ANIMATION> lpModel;
  V3E_OBJECT* lpNode = nullptr;
  std::unique_ptr<C_AH_LIGHT> lpLight;
  V3E_VECTOR LightPosition{0.0f, 0.0f, 0.0f, 1.0f};
  int32_t iFrame = 0;
  uint8_t bAnimating = 0;
  uint8_t bMustMakeModel = 1;

 private:
  void MakeModel();
  void ShowProgress(int32_t t);
  void DeleteModel();
  void SetLit(bool lit);
  // The camp holding the branch (-1 when none or contested) and the princess groups
  // found at it.
  int32_t FindHolder(int32_t* groups) const;

  int32_t iCampCount;
  C_SELFRANDOM& Random;
  C_LEVEL_SETUP_SERVICES& Setup;
};

class C_REINFORCEMENT_BRANCHES {
 public:
  enum { MAX_BRANCHES = 256 };
  C_REINFORCEMENT_BRANCHES(int32_t campCount, C_SELFRANDOM& random, C_LEVEL_SETUP_SERVICES& setup);
  ~C_REINFORCEMENT_BRANCHES();
  C_REINFORCEMENT_BRANCHES(const C_REINFORCEMENT_BRANCHES&) = delete;
  C_REINFORCEMENT_BRANCHES& operator=(const C_REINFORCEMENT_BRANCHES&) = delete;

  // A branch past the 256th is left out, with a line in the log.
  void AddBranch(int32_t column, int32_t row, int32_t type);
  void Update(int32_t elapsed);
  int32_t GetCount() const { return static_cast<int32_t>(Branches.size()); }
  C_REINFORCEMENT_BRANCH* GetBranch(int32_t i) const;
  // Every branch's 20 bytes, in branch order.
  int32_t PackedSize() const { return GetCount() * C_REINFORCEMENT_BRANCH::PACKED_BYTES; }
  void Pack(ByteWriter& out) const;
  // All or nothing: a refused branch throws ByteStreamError and no branch changes.
  void Unpack(ByteReader& in);
  void DrawIcons(C_BRANCH_ICON_SCREEN& screen) const;

 private:
  int32_t iCampCount;
  C_SELFRANDOM& Random;
  C_LEVEL_SETUP_SERVICES& Setup;
  std::vector<std::unique_ptr<C_REINFORCEMENT_BRANCH>> Branches;
};

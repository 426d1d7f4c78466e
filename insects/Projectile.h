// The acid shots in flight: each flies from its shooter's mouth to a scattered point
// near the target along an arc, shown by a small model, and hurts the insects of
// other camps where it lands; an effect shot starts a zone effect there instead.
#pragma once
#include <cstdint>
#include <memory>

class C_FILE_CHUNKED;
class Insecte;
class ObjetSarvek3D;
class cLookAt;

// One shot (its fields from `xdep` to `bBigAcidFire` are what a saved game keeps).
struct S_TIR {
  S_TIR* lpPrev = nullptr;
  S_TIR* lpNext = nullptr;
  float xdep = 0.0f, ydep = 0.0f, zdep = 0.0f;  // start point
  float xdst = 0.0f, ydst = 0.0f, zdst = 0.0f;  // aimed point
  float dx = 0.0f, dy = 0.0f, dz = 0.0f;        // aimed point minus start point
  float pos_ligne = 0.0f;                       // distance travelled
  float l = 0.0f;                               // length of the flight
  float px = 0.0f, py = 0.0f, pz = 0.0f;        // current point
  int32_t Camp = 0;
  int32_t impacte = 0;  // the shooter's fire impact, 999 for an effect attack
  int32_t force = 0;
  int32_t prechargetime = 0;  // ms before the shot leaves
  uint8_t bBigAcidFire = 0;
  int32_t iGroupIndex = 0;           // world index of the shooter's group
  ObjetSarvek3D* lpModel = nullptr;  // null before the shot leaves
};

class Projectile {
 public:
  // Per-shot constants.
  static constexpr float STEP_LENGTH = 1.5f;  // travelled per 50 ms step
  static constexpr float ARC_HEIGHT = 0.25f;  // apex over the flight's length
  static constexpr float HIT_SEARCH_RADIUS = 8.0f;
  static constexpr int32_t HIT_SEARCH_CAPACITY = 16;
  enum { EFFECT_IMPACT = 999 };
  enum { SOUND_IMPACT = 45, SOUND_FIRST_LAUNCH = 46, NB_LAUNCH_SOUNDS = 3 };

  // Without models (shots fly unseen) and with the big-shot settings' defaults.
  Projectile() = default;
  // Deletes every shot with its model, and both models.
  ~Projectile();
  Projectile(const Projectile&) = delete;
  Projectile& operator=(const Projectile&) = delete;

  // Reads section "BigAcidFire" of "MISC.INI".
  void ReadSettings();
  // Loads ".\O3D\TIRACIDE.O3D" and ".\O3D\TIRACIDE2.O3D"; throws the model's text
  // when one is missing.
  void LoadModels();

  // A big shooter fires `NbParticulesParTir` shots, any other insect one.
  void Fire(Insecte* shooter, float x, float y, float z, int32_t delay);
  void AddShot(Insecte* shooter, float x, float y, float z, int32_t delay);
  // An empty shot at the head of the list (the loader fills it).
  S_TIR* NewShot();
  // Every shot one 50 ms step on; the models move when asked.
  void CalculeTrajectoireTirs(bool moveModels);

  S_TIR* GetFirstShot() const { return lpFirstShot; }

  // The shots in flight in a saved game (on a Projectile): their count, then each of
  // 73 bytes from the last to the first. The loaded shots replace those in flight,
  // each put at the head, so the list comes back in its order; a shot that has left
  // its shooter gets its model again.
  // A loaded shot has no shooter. A count beyond MAX_SAVED_SHOTS, a point that is not
  // finite, a flag other than 0 or 1 or a camp outside -1..255 refuses the load.
  enum { SAVED_SHOT_SIZE = 73, MAX_SAVED_SHOTS = 65536 };
  static int Projectile__SaveLoad(C_FILE_CHUNKED* stream, void* object);
  int32_t iParticulesNumber = 0;
  int32_t NbParticulesParTir = 1;
  int32_t iBigAttackFactor = 1000 * 256 / 100;  // 8 fraction bits

 private:
  void Land(S_TIR* shot);
  // The splash of a landing seen: a copy of the newest one running, else the model.
  cLookAt* NewSplash();
  void DeleteShot(S_TIR* shot);

  S_TIR* lpFirstShot = nullptr;
  ObjetSarvek3D* lpShotModel = nullptr;
  ObjetSarvek3D* lpBigShotModel = nullptr;
  uint8_t bSplashUnreadable = 0;
};

// The mission's shots; null outside a mission or when it could not be made.
extern Projectile* lpProjectile;

// The shots' object with its settings and models read; null when the allocation fails.
std::unique_ptr<Projectile> MakeProjectiles();
// Create the object at mission start (null when the allocation fails) and delete it
// with every shot.
void InitPackProjectiles();
void ClosePackProjectiles();

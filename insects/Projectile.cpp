/*
 * Flies the acid shots from the shooter to the point aimed at and deals their damage there. Fire
 * puts shots in a doubly linked list, CalculeTrajectoireTirs takes each through its waiting time
 * and along its arc, and Land applies the hits and deletes the shot. Two hidden models, loaded
 * once, are copied for the shots that are seen. The list is also saved and rebuilt through a
 * fixed-size record per shot.
 */
#include "insects/Projectile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/Erreur.h"
#include "core/IniFile.h"
#include "core/Maths.h"
#include "core/Random.h"
#include "insects/CombatServices.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "insects/Insecte.h"
#include "net/Reseau.h"
#include "render/LookAt.h"
#include "render/ObjetSarvek3D.h"
#include "render/QspSquare.h"
#include "render/S3DEngine.h"
#include "save/SaveLoad.h"
#include "surface/Terrain.h"
#include "world/GroupeDravonel.h"
#include "world/PlayerView.h"

Projectile* lpProjectile = nullptr;

namespace {

// One call of CalculeTrajectoireTirs takes this much off a waiting shot's delay.
constexpr int32_t STEP_MS = 50;

bool SurfaceViewShown() { return PlayerView->IsSurfaceViewShown(); }

// A model the shots need, hidden; a model that cannot be read is named.
ObjetSarvek3D* LoadModel(const char* name) {
  try {
    auto* model = new ObjetSarvek3D(name);
    // This model serves only to be copied; each copy is unhidden for its own shot.
    model->Hide(1);
    return model;
  } catch (const char* text) {
    // Static because the text is thrown as a plain character pointer, which must outlive this
    // function.
    static std::string message;
    message = std::string("Projectile : ") + name + " : " + text;
    throw ThrowText(message.c_str());
  }
}

}  // namespace

// DeleteShot moves lpFirstShot on, so the loop ends with an empty list.
Projectile::~Projectile() {
  while (lpFirstShot) DeleteShot(lpFirstShot);
  delete lpShotModel;
  delete lpBigShotModel;
}

// The default of 1000 percent is kept as 2560, which AddShot divides by 256 to multiply the force
// by 10.
void Projectile::ReadSettings() {
  cIniFile ini("MISC.INI", nullptr, 64);
  NbParticulesParTir = ini.GetInt("BigAcidFire", "NbParticulesParTir", 1);
  // The percentage in 256ths: a wild value saturates at the int's bounds.
  iBigAttackFactor = static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{ini.GetInt("BigAcidFire", "CoefAttack", 1000)} * 256 / 100, INT32_MIN, INT32_MAX));
}

void Projectile::LoadModels() {
  lpShotModel = LoadModel(".\\O3D\\TIRACIDE.O3D");
  lpBigShotModel = LoadModel(".\\O3D\\TIRACIDE2.O3D");
}

void Projectile::Fire(Insecte* shooter, float x, float y, float z, int32_t delay) {
  if (!shooter) return;
  // A setting of 0 or less makes a big shooter fire nothing.
  const int32_t shots = shooter->bBigShooter ? NbParticulesParTir : 1;
  for (int32_t i = 0; i < shots; ++i) AddShot(shooter, x, y, z, delay);
}

void Projectile::AddShot(Insecte* shooter, float x, float y, float z, int32_t delay) {
  S_TIR* shot = NewShot();
  shot->xdep = shooter->x;
  shot->ydep = shooter->y;
  // The start is raised by a 32nd of the shooter's size: a size of 64 lifts it by 2.
  shot->zdep = shooter->z + shooter->fSize * 0.03125f;
  // Each shot draws its own scatter, from -15 to 14 on both axes, so the shots of one salvo spread
  // round the target.
  shot->xdst = x + static_cast<float>(shooter->RandomModulo(30)) - 15.0f;
  shot->ydst = y + static_cast<float>(shooter->RandomModulo(30)) - 15.0f;
  shot->zdst = z - 2.0f;
  shot->dx = shot->xdst - shot->xdep;
  shot->dy = shot->ydst - shot->ydep;
  shot->dz = shot->zdst - shot->zdep;
  // Peers agree on the horizontal length only.
  if (IsNetworkGame())
    shot->l = std::sqrt(shot->dx * shot->dx + shot->dy * shot->dy);
  else
    shot->l = std::sqrt(shot->dx * shot->dx + shot->dy * shot->dy + shot->dz * shot->dz);
  // Impact, force and camp are copied now, so the landing does not depend on the shooter still
  // being there.
  shot->impacte = shooter->GetImpact(ATTACK_FIRE);
  shot->force = shooter->GetAttackPower(ATTACK_FIRE);
  shot->pos_ligne = 0.0f;
  shot->px = shot->xdep;
  shot->py = shot->ydep;
  shot->pz = shot->zdep;
  shot->Camp = shooter->lpGroup ? shooter->lpGroup->Camp : -1;
  // An index and not a pointer, because the group may be gone when the shot lands; Land looks it
  // up again.
  shot->iGroupIndex = shooter->GetGroupIndex();
  shot->prechargetime = delay;
  if (shooter->bBigShooter) {
    shot->bBigAcidFire = 1;
    shot->force *= iBigAttackFactor / 256;
  }
}

// New shots go to the head, so the list runs from newest to oldest. lpPrev is not set here: it
// must start null, since DeleteShot knows the head by it.
S_TIR* Projectile::NewShot() {
  S_TIR* shot = new S_TIR;
  shot->lpNext = lpFirstShot;
  if (lpFirstShot) lpFirstShot->lpPrev = shot;
  lpFirstShot = shot;
  ++iParticulesNumber;
  return shot;
}

void Projectile::DeleteShot(S_TIR* shot) {
  if (shot->lpPrev)
    shot->lpPrev->lpNext = shot->lpNext;
  else
    lpFirstShot = shot->lpNext;
  if (shot->lpNext) shot->lpNext->lpPrev = shot->lpPrev;
  delete shot->lpModel;
  delete shot;
  --iParticulesNumber;
}

void Projectile::CalculeTrajectoireTirs(bool moveModels) {
  for (S_TIR* shot = lpFirstShot; shot;) {
    // Taken before anything else, because Land deletes the shot.
    S_TIR* next = shot->lpNext;
    if (shot->prechargetime >= 1) {
      // A delay of 120 goes to 70, 20, then -30: the model and sound come in the third step, and
      // the flight begins in the fourth.
      shot->prechargetime -= STEP_MS;
      if (shot->prechargetime < 1) {
        const ObjetSarvek3D* model = shot->bBigAcidFire ? lpBigShotModel : lpShotModel;
        if (model) {
          shot->lpModel = new ObjetSarvek3D(*model);
          shot->lpModel->Unhide(1);
          shot->lpModel->SetPosition(shot->px, shot->py, shot->pz);
        }
        // Drawn before the view is tested, so the number of random draws does not depend on what
        // is shown.
        const int32_t sound = SOUND_FIRST_LAUNCH + GetRandomModulo(NB_LAUNCH_SOUNDS);
        if (SurfaceViewShown()) CombatPlaySound3D(sound, shot->xdep, shot->ydep, shot->zdep);
      }
      shot = next;
      continue;
    }
    shot->pos_ligne += STEP_LENGTH;
    // This also avoids a division by a length near 0. As l - 0.5 is negative here, the test below
    // lands the shot in the same step.
    if (shot->l < 0.5f) {
      // Too short to have a direction (straight down in a network game): it lands
      // where it was aimed.
      shot->px = shot->xdst;
      shot->py = shot->ydst;
      shot->pz = shot->zdst;
    } else {
      // The share of the way covered. It applies to the height too, so a network shot, whose
      // length is horizontal, still covers the whole of dz.
      const float t = shot->pos_ligne / shot->l;
      shot->px = shot->xdep + t * shot->dx;
      shot->py = shot->ydep + t * shot->dy;
      // The sine adds nothing at either end and the full l * ARC_HEIGHT half-way.
      shot->pz = shot->zdep + t * shot->dz + std::sin(PI_F * t) * shot->l * ARC_HEIGHT;
      if (moveModels && shot->lpModel) {
        // The tilt goes from 45 degrees at the start through 0 half-way to -45 at the end.
        shot->lpModel->SetRotation(0.0f, (1.0f - t) * PI_F * 0.5f - PI_F * 0.25f,
                                   std::atan2(shot->dy, shot->dx) + PI_F);
        shot->lpModel->SetPosition(shot->px, shot->py, shot->pz);
      }
    }
    if (shot->pos_ligne >= shot->l - 0.5f) Land(shot);
    shot = next;
  }
}

void Projectile::Land(S_TIR* shot) {
  const float x = shot->px, y = shot->py;
  // Null when the group has gone: the zone effect is then left out, but the insects in reach are
  // still hit.
  GroupeDravonel* group = GetLiveGroup(shot->iGroupIndex);

  if (sol && sol->IsVisible(x, y) && cAcidFireList) {
    if (cLookAt* look = NewSplash()) {
      look->SetFrameRate(PROJECTILE_FR);
      cAcidFireList->AjouteElement(look, x, y);
    }
    if (SurfaceViewShown()) CombatPlaySound3D(SOUND_IMPACT, x, y, shot->pz);
  }
  // The zone effect changes the world, so it never depends on what this machine shows.
  if (shot->impacte == EFFECT_IMPACT && group) {
    // The shot keeps only its group, so the effect and its parameter come from the group's leader,
    // whichever member fired.
    if (ElementGroupe* source = group->LeaderInsect()) {
      const C_INSECT_FEATURES* f = source->GetFeatures();
      if (f) CreateZoneEffect(f->tir_effet, f->tir_effet_param, x, y, group->Camp, source);
    }
  }

  if (lpS3DEngine) {
    qsp_recherche_point search(x, y, HIT_SEARCH_RADIUS, HIT_SEARCH_CAPACITY);
    QspSquare::Recherche(&lpS3DEngine->QspRoot, &search);
    for (int32_t i = 0; i < search.iCount; ++i) {
      // The search can return units that are not insects; the cast gives null for them.
      Insecte* target = dynamic_cast<Insecte*>(search.lpResults[i]);
      if (!target || target->status == STATE_DEAD || !target->lpGroup) continue;
      if (target->lpGroup->Camp == shot->Camp) continue;
      const float ddx = target->x - x, ddy = target->y - y;
      // An insect of size 2 is hit within 3 on the ground and within 5 when it is a flyer. Height
      // is not compared, and each insect in reach takes the full force.
      const float reach = target->fSize + (target->bFlyer ? 3.0f : 1.0f);
      if (std::sqrt(ddx * ddx + ddy * ddy) < reach)
        target->ReceiveAttack(ATTACK_FIRE, shot->impacte, shot->force, shot->Camp, group);
    }
  }
  DeleteShot(shot);
}

// Needs cAcidFireList, which Land has checked. An effect already in the list is copied, so the
// file is read only when the list is empty.
cLookAt* Projectile::NewSplash() {
  cLookAt* look = nullptr;
  if (cAcidFireList->lpHead) {
    look = new (std::nothrow) cLookAt(*cAcidFireList->lpHead->effect);
  } else {
    if (bSplashUnreadable) return nullptr;
    try {
      look = new (std::nothrow) cLookAt(".\\O3D\\IROU01.O3D");
    } catch (const char* text) {
      // Reported once: the landings go on without their splash.
      WriteLog((std::string("Projectile : .\\O3D\\IROU01.O3D : ") + text + "\n").c_str());
      bSplashUnreadable = 1;
      return nullptr;
    }
  }
  if (!look) throw ThrowText("Projectile::CalculeTrajectoireTirs : cLookAt allocation failed");
  return look;
}

std::unique_ptr<Projectile> MakeProjectiles() {
  // The unique_ptr frees the object, with a model already loaded, when LoadModels throws.
  std::unique_ptr<Projectile> projectile(new (std::nothrow) Projectile);
  if (projectile) {
    projectile->ReadSettings();
    projectile->LoadModels();
  }
  return projectile;
}

void InitPackProjectiles() { lpProjectile = MakeProjectiles().release(); }

void ClosePackProjectiles() {
  delete lpProjectile;
  lpProjectile = nullptr;
}

// ---------------------------------------------------------------------------------
// Saved games

namespace {

// The saved fields of a shot, as they lie in the record.
float* ShotFloats(S_TIR& shot, int i) {
  // The order is the layout of the saved record: entry i lies at byte 4 * i, so px, entry 11, is
  // at byte 44. Moving an entry would misread existing saves.
  float* floats[] = {&shot.xdep, &shot.ydep, &shot.zdep,      &shot.xdst, &shot.ydst, &shot.zdst, &shot.dx,
                     &shot.dy,   &shot.dz,   &shot.pos_ligne, &shot.l,    &shot.px,   &shot.py,   &shot.pz};
  return floats[i];
}
// Must match the list above: 14 floats fill 56 bytes, and the integers follow from byte 56.
constexpr int NB_SHOT_FLOATS = 14;

void PutShot(S_TIR& shot, uint8_t* record) {
  auto put = [record](int at, uint32_t v) {
    // Lowest byte first, whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i) record[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  for (int i = 0; i < NB_SHOT_FLOATS; ++i) put(4 * i, std::bit_cast<uint32_t>(*ShotFloats(shot, i)));
  put(56, static_cast<uint32_t>(shot.Camp));
  put(60, static_cast<uint32_t>(shot.impacte));
  put(64, static_cast<uint32_t>(shot.force));
  put(68, static_cast<uint32_t>(shot.prechargetime));
  record[72] = shot.bBigAcidFire;
}

// The record into a shot; false when a point is not finite or the flag not 0 or 1.
bool GetShot(const uint8_t* record, S_TIR& shot) {
  auto get = [record](int at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(record[at + i]) << (8 * i);
    return v;
  };
  for (int i = 0; i < NB_SHOT_FLOATS; ++i) {
    *ShotFloats(shot, i) = std::bit_cast<float>(get(4 * i));
    // A NaN in pos_ligne or l would make the landing test false at every step, and the shot would
    // never leave the list.
    if (!std::isfinite(*ShotFloats(shot, i))) return false;
  }
  shot.Camp = static_cast<int32_t>(get(56));
  shot.impacte = static_cast<int32_t>(get(60));
  shot.force = static_cast<int32_t>(get(64));
  shot.prechargetime = static_cast<int32_t>(get(68));
  shot.bBigAcidFire = record[72];
  // The camp goes to the insects it hits as their last attacker, which their own load
  // holds to -1..255.
  return shot.bBigAcidFire <= 1 && Within(shot.Camp, -1, 255);
}

// One shot's particle, saved or loaded through its fixed record: the record's bytes, or
// -1 when a loaded record is no shot (a point not finite, the flag not 0 or 1).
int projectile_Particules__SaveLoad(C_SAVELOAD& s, S_TIR& shot) {
  // Zeroed so that bytes PutShot does not fill are saved with a fixed value.
  uint8_t record[Projectile::SAVED_SHOT_SIZE] = {};
  if (s.IsSaving()) {
    PutShot(shot, record);
    return s.Scratch(record, Projectile::SAVED_SHOT_SIZE);
  }
  const int bytes = s.Scratch(record, Projectile::SAVED_SHOT_SIZE);
  return GetShot(record, shot) ? bytes : -1;
}

}  // namespace

// Returns the bytes written when saving and 0 after a load, whether it succeeded or not. A null
// object stands for lpProjectile.
int Projectile::Projectile__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  Projectile* p = object ? static_cast<Projectile*>(object) : lpProjectile;
  if (s.IsSaving()) {
    int32_t count = 0;
    S_TIR* last = nullptr;
    for (S_TIR* shot = p ? p->lpFirstShot : nullptr; shot; shot = shot->lpNext) ++count, last = shot;
    int bytes = s.Scratch(&count, 4);
    // Written from the oldest shot to the newest. Loading adds each at the head, so A, B, C read
    // in that order give back the list C, B, A.
    for (S_TIR* shot = last; shot; shot = shot->lpPrev) bytes += projectile_Particules__SaveLoad(s, *shot);
    return bytes;
  }
  int32_t count = 0;
  s.Scratch(&count, 4);
  if (stream->Failed()) return 0;
  if (count < 0 || count > MAX_SAVED_SHOTS) {
    s.Refuse("Probleme: " + std::to_string(count) + " tirs sauves\n");
    return 0;
  }
  // All records are read and checked here first, so a refused save leaves the current shots as
  // they were.
  std::vector<S_TIR> shots;
  for (int32_t i = 0; i < count; ++i) {
    S_TIR& shot = shots.emplace_back();
    const int read = projectile_Particules__SaveLoad(s, shot);
    if (stream->Failed()) return 0;
    if (read < 0) {
      s.Refuse("Probleme: tir " + std::to_string(i) + " invalide\n");
      return 0;
    }
  }
  // Tested only after the records have been read, so the stream has moved past them even with no
  // object to receive them.
  if (!p) return 0;
  // The saved shots replace those of a game running when the load came.
  while (p->lpFirstShot) p->DeleteShot(p->lpFirstShot);
  for (const S_TIR& saved : shots) {
    S_TIR* shot = p->NewShot();
    // Copying the saved shot overwrites the links NewShot has just made, so they are kept aside
    // and put back.
    S_TIR* prev = shot->lpPrev;
    S_TIR* next = shot->lpNext;
    *shot = saved;
    shot->lpPrev = prev;
    shot->lpNext = next;
    // No group is registered under a negative world index: the shot has no shooter.
    shot->iGroupIndex = -1;
    shot->lpModel = nullptr;
    const ObjetSarvek3D* model = shot->bBigAcidFire ? p->lpBigShotModel : p->lpShotModel;
    // A shot already in flight needs its model now; a waiting one gets it when its delay runs out.
    if (shot->prechargetime <= 0 && model) {
      shot->lpModel = new ObjetSarvek3D(*model);
      shot->lpModel->Unhide(1);
      shot->lpModel->SetPosition(shot->px, shot->py, shot->pz);
    }
  }
  return 0;
}

/*
 * Plays a keyframed animation on a 3D model and places that model in the scene. The constructors
 * load the animation, and the model too when given its name, or throw with a logged text. Animate
 * is then called with the elapsed milliseconds; it picks the frame and ApplyFrame poses the
 * model's nodes. The placing methods work apart from the playback: they set Position, move and
 * unhide the model, and may put it under the place's first light. Ownership flags tell Release
 * what to free.
 */
#include "render/Animation.h"

#include <memory>
#include <string>

#include "core/Erreur.h"
#include "core/GameState.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "render/S3DEngineServices.h"

namespace {

V3E_ANIMATION* LoadAnimation(const char* base) {
  V3E_SCENE* scene = lpS3DEngine ? lpS3DEngine->lpScene : nullptr;
  const std::string name = std::string(base) + ".a3d";
  V3E_ANIMATION* a = scene ? V3e_Load_Sdk_a3d(scene, name.c_str()) : nullptr;
  if (!a) {
    // The thrown text must outlive the throw.
    static std::string text;
    // Without a scene no load was tried, so the library has no error of this call to report.
    const std::string why = scene ? V3e_Get_Load_Error() : "";
    text = "C_ANIMATION::C_ANIMATION : V3e_Load_Sdk_a3d (" + name + (why.empty() ? "" : " : " + why) + ")";
    LogException(text.c_str());
    throw ThrowText(text.c_str());
  }
  return a;
}

}  // namespace

C_ANIMATION::C_ANIMATION(const char* model, const char* animation, int32_t holdFrames)
    : iHoldFrames(holdFrames), bOwnsModel(1) {
  // The model is given back if its animation cannot be read.
  auto owned = std::make_unique<ObjetSarvek3D>((std::string(model) + ".o3d").c_str());
  lpAnimation = LoadAnimation(animation);
  // A constructor that throws does not run its destructor, so the model stays with the smart
  // pointer until the animation has loaded.
  lpModel = owned.release();
  iNbFrames = V3e_Animation_Get_Frame_Count(lpAnimation);
}

C_ANIMATION::C_ANIMATION(ObjetSarvek3D* model, const char* animation, int32_t holdFrames)
    : iHoldFrames(holdFrames), lpModel(model) {
  lpAnimation = LoadAnimation(animation);
  iNbFrames = V3e_Animation_Get_Frame_Count(lpAnimation);
}

// The copy has its own model but shares the animation without owning it, so the animation must not
// be released while the copy plays. Playback restarts at frame 0. The source must still have its
// model, which is dereferenced here.
C_ANIMATION::C_ANIMATION(const C_ANIMATION& other)
    : lpAnimation(other.lpAnimation),
      Position{other.Position[0], other.Position[1], other.Position[2], other.Position[3]},
      iNbFrames(other.iNbFrames),
      iHoldFrames(other.iHoldFrames),
      iCurrentFrame(0),
      iFramePeriod(FRAME_PERIOD),
      iTime(0),
      bOwnsAnimation(0),
      bOwnsModel(1),
      lpModel(new ObjetSarvek3D(*other.lpModel)) {}

// Nodes and tracks are paired by their place in the two trees, not by name, so both must be built
// in the same order. The roots are skipped, and the walk stops when either side runs out.
void C_ANIMATION::ApplyFrame(int32_t frame) {
  if (!lpModel || !lpAnimation) return;
  V3E_OBJECT* node = V3e_Object_Get_First_Child(lpModel->lpObject);
  V3E_ANIM_NODE* track = V3e_Animation_Get_Root(lpAnimation);
  track = track ? track->child : nullptr;
  while (node && track) {
    V3e_Spline_Set_Frame(node, track, float(frame), 1, 1);
    if (node->child && track->child) {
      node = node->child;
      track = track->child;
    } else {
      node = node->sibling;
      track = track->sibling;
    }
  }
}

// Returns true only when a non-looping animation has finished. The first call shows frame 0 at
// once and discards its elapsed time.
bool C_ANIMATION::Animate(int32_t ms, bool loop) {
  iTime += ms;
  if (iCurrentFrame == 0) {
    ApplyFrame(0);
    iTime = 0;
    iCurrentFrame = 1;
    return false;
  }
  if (iTime < iFramePeriod) return false;
  if (iCurrentFrame <= iNbFrames) {
    ApplyFrame(iCurrentFrame);
    // Late calls skip frames: with a period of 40 and 100 ms gathered, the current frame is shown
    // and the counter moves on by 2. The remaining 20 ms are dropped.
    iCurrentFrame += iTime / iFramePeriod;
    iTime = 0;
    return false;
  }
  // The last frame is held by counting on past iNbFrames, one step per elapsed period however late
  // the call is.
  if (iCurrentFrame <= iNbFrames + iHoldFrames) {
    ApplyFrame(iNbFrames);
    ++iCurrentFrame;
    iTime = 0;
    return false;
  }
  // The counter is left past the end, so further calls go on returning true until something resets
  // it.
  if (!loop) return true;
  iCurrentFrame = 0;
  iTime = 0;
  return false;
}

void C_ANIMATION::PutUnderLight(C_AH_PLACE* place) {
  C_AH_LIGHT* light = PlaceServices->GetFirstLight(place);
  if (light && lpModel) light->IncludeObject(lpModel->lpObject);
}

void C_ANIMATION::MoveAndShow() {
  if (!lpModel) return;
  lpModel->SetPosition(Position[0], Position[1], Position[2]);
  lpModel->Unhide(1);
  V3e_Object_Hide(lpModel->lpObject, 0);
}

void C_ANIMATION::SetInPlace(C_AH_PLACE* place) {
  if (GetCurrentState() == 0 && PlaceServices->IsPlaceShown(place)) PutUnderLight(place);
  V3E_VECTOR p{0, 0, 0, 0};
  PlaceServices->GetPosition(place, &p);
  Position[0] = p.x, Position[1] = p.y, Position[2] = p.z;
  MoveAndShow();
}

void C_ANIMATION::SetRandomPosInPlace(C_AH_PLACE* place, float radiusFactor, float minSquaredDistance) {
  PutUnderLight(place);
  V3E_VECTOR point{0, 0, 0, 0}, centre{0, 0, 0, 0}, origin{0, 0, 0, 0};
  PlaceServices->GetCentre(place, &centre);
  PlaceServices->GetOrigin(place, &origin);
  // A place where no point lies far enough from the centre would keep the draws
  // going for ever: after a bounded number the centre itself is taken.
  bool found = false;
  for (int draw = 0; draw < MAX_RANDOM_DRAWS && !found; ++draw) {
    PlaceServices->GetRandomPos(place, radiusFactor, &point);
    float dx = point.x - centre.x, dy = point.y - centre.y;
    // The distance is measured in x and y only and compared squared: for a minimum of 9, offsets
    // (2, 2) give 8 and are drawn again, while (3, 1) give 10 and pass. A minimum near zero
    // accepts the first draw.
    found = minSquaredDistance <= 0.0001f || dx * dx + dy * dy >= minSquaredDistance;
  }
  if (!found) point = centre;
  // The drawn point and the centre are both taken relative to the origin, which is therefore added
  // last, for the fallback too.
  Position[0] = point.x + origin.x, Position[1] = point.y + origin.y, Position[2] = point.z + origin.z;
  if (lpModel) {
    lpModel->SetPosition(Position[0], Position[1], Position[2]);
    lpModel->Unhide(1);
  }
}

void C_ANIMATION::SetPosition(const V3E_VECTOR* position, C_AH_PLACE* place) {
  // The place may be null, which only skips the lighting; the position may not.
  if (place && GetCurrentState() == 0 && PlaceServices->IsPointShown(position)) PutUnderLight(place);
  Position[0] = position->x, Position[1] = position->y, Position[2] = position->z;
  MoveAndShow();
}

// Borrowed objects are merely forgotten. Both pointers end up null, so a second call frees
// nothing.
void C_ANIMATION::Release() {
  if (bOwnsModel) delete lpModel;
  lpModel = nullptr;
  if (bOwnsAnimation && lpAnimation) V3e_Animation_Release(lpAnimation);
  lpAnimation = nullptr;
}

/*
 * Shows a candidate building spot as a model under a circling light whose colour gives the
 * verdict. Create and CreateForPlacing both drop what was there, load the two models and start in
 * the following state. From then on Update moves the marker to the spot under the cursor, has
 * JudgeSpot rule on it and recolours the light. The colour is state as well as looks: IsConfirmed
 * reads the green component, so whatever repaints the marker also changes its answer.
 * ConfirmChosenSpot repeats the ruling before an order is given.
 */
#include "anthill/BuildMarker.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/RoomFeatures.h"
#include "anthill/RoomTypes.h"
#include "anthill/TheAnthills.h"
#include "core/Maths.h"
#include "render/CameraSarvekliere.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "world/TheCamps.h"

namespace {

// Every camp places the models of this race.
const int32_t MODEL_RACE = 5;
const char* const PLACE_FOLDER = ".\\O3D\\AH\\R\\RACES\\";
const char* const ROOM_SHAPE = "Gar1";
const char* const CORRIDOR_SHAPE = "Cou1";
const uint8_t RED[3] = {255, 150, 150};
const uint8_t GREEN[3] = {150, 255, 150};
const float LIGHT_RANGE[2] = {60.0f, 80.0f};
// Guard rooms may be replaced by another room.
const int32_t FIRST_GUARD_CODE = 13;

// The name is formatted into 256 characters and a longer path is cut there, not overrun. The race
// replacement works in place on that buffer, so it must come after the formatting.
std::string ModelPath(const char* name) {
  char text[256];
  std::snprintf(text, sizeof text, "%s%s.O3D", PLACE_FOLDER, name);
  ReplaceRacesByRaceCode(text, MODEL_RACE);
  return text;
}

// A missing type table or an unknown code gives an empty string rather than null, because
// ModelPath passes the result straight to a %s.
const char* FeaturesName(int32_t code) {
  const C_AH_ROOM_TYPES* types = lpTheAnthills ? lpTheAnthills->GetRoomTypes(MODEL_RACE) : nullptr;
  const C_AH_ROOM_FEATURES* features = types ? types->GetFeatures(code) : nullptr;
  return features ? features->name : "";
}

// A room spot turns by its level's parity, a corridor spot by its direction code.
float SpotRotation(bool room, int32_t parityOrDirection) {
  // A room of parity 0 stands at 90 degrees and one of parity 1 at 270. A corridor of direction 0
  // lies at -90 degrees and each further direction adds 60, so direction 3 gives 90.
  return room ? static_cast<float>(parityOrDirection) * PI_F + PI_F / 2.0f
              : static_cast<float>(parityOrDirection) * PI_F / 3.0f - PI_F / 2.0f;
}

bool WholeMapShown() {
  return lpCameraSarvekliere && lpCameraSarvekliere->iMode == CameraSarvekliere::MODE_WHOLE_ANTHILL;
}

C_AH_ANTHILL* LocalAnthill() { return lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr; }

}  // namespace

// The second model is the opposite kind of the first: a corridor marker carries the room shape,
// any other marker the corridor shape. The pointers are overwritten without a delete, so Release
// must have run before.
void C_AH_BUILD_MARKER::MakeModels(int32_t roomCode) {
  MainModel = new ObjetSarvek3D(ModelPath(FeaturesName(roomCode)).c_str());
  SecondModel = new ObjetSarvek3D(ModelPath(roomCode == ROOM_CODE_CORRIDOR ? ROOM_SHAPE : CORRIDOR_SHAPE).c_str());
}

// MainModel and Position must be set before this runs, since the light is created on that model
// and at that point.
void C_AH_BUILD_MARKER::MakeLight(bool disabled) {
  Light = new C_AH_LIGHT;
  if (disabled) Light->Disable();
  const V3E_VECTOR at{Position[0], Position[1], Position[2] + LIGHT_LIFT, 0.0f};
  Light->Create(MainModel, &at, 0);
  Light->SetMultiplier(1.0f);
  Light->SetColor(ColourR, ColourG, ColourB);
  Light->SetRange(LIGHT_RANGE[0], LIGHT_RANGE[1], 0.0f, 0.0f);
  // The light is created with the main model alone; the second is added here so that it is lit too
  // when Update swaps it in.
  if (SecondModel && SecondModel->lpObject) Light->IncludeObject(SecondModel->lpObject);
}

void C_AH_BUILD_MARKER::SetRotation(float angle) {
  fRotation = angle;
  if (MainModel) MainModel->SetRotationZ(angle);
  if (SecondModel) SecondModel->SetRotationZ(angle);
}

// The old marker is released before the null test, so a null place leaves an empty marker and not
// the previous one.
void C_AH_BUILD_MARKER::Create(const C_AH_PLACE* place, float x, float y, float z, float w) {
  Release();
  if (!place) return;
  ColourR = RED[0], ColourG = RED[1], ColourB = RED[2];
  LightTime = 0;
  ChosenPlace = NO_SPOT;
  Position[0] = x, Position[1] = y, Position[2] = z, Position[3] = w;
  MakeModels(place->PlaceType);
  MainModel->SetPosition(x, y, z);
  fRotation = SpotRotation(place->PlaceType != ROOM_CODE_CORRIDOR, place->ParityOrDirection);
  MainModel->SetRotationZ(fRotation);
  // The light is disabled for a place of any camp but the local player's.
  MakeLight(place->iCamp != CampJoueur);
  MainModel->Unhide(1);
  SecondModel->Hide(1);
  const C_AH_ANTHILL* local = LocalAnthill();
  const bool taken = local && (local->GetBuiltPlace(place->INT_ID) || local->GetBuildingPlace(place->INT_ID));
  // Red for an index outside the room range and for a spot where the local camp has already built
  // or is building; green otherwise.
  SetColour(!(place->INT_ID >= NB_AH_ROOMS || taken));
  ApplyColour();
  Following = 1;
}

// No lattice spot is known yet, so the marker starts red and keeps the given position until Update
// finds a spot under the cursor.
void C_AH_BUILD_MARKER::CreateForPlacing(int32_t roomCode, float x, float y, float z, float w) {
  Release();
  RoomCode = roomCode;
  ColourR = RED[0], ColourG = RED[1], ColourB = RED[2];
  LightTime = 0;
  ChosenPlace = NO_SPOT;
  Position[0] = x, Position[1] = y, Position[2] = z, Position[3] = w;
  MakeModels(roomCode);
  MainModel->SetPosition(x, y, z);
  MainModel->Unhide(1);
  SecondModel->Hide(1);
  MakeLight(false);
  Following = 1;
}

// Only the stored colour changes here; ApplyColour must follow for the light to show it. Green has
// 255 as its second component and red 150, which is what IsConfirmed tells apart.
void C_AH_BUILD_MARKER::SetColour(bool valid) {
  const uint8_t* colour = valid ? GREEN : RED;
  ColourR = colour[0], ColourG = colour[1], ColourB = colour[2];
}

void C_AH_BUILD_MARKER::ApplyColour() {
  if (Light) Light->SetColor(ColourR, ColourG, ColourB);
}

// Clearing Following stops Update from moving or judging the marker again, so the green set here
// lasts.
void C_AH_BUILD_MARKER::SetConfirmed() {
  Following = 0;
  SetColour(true);
  ApplyColour();
}

bool C_AH_BUILD_MARKER::JudgeSpot(const C_AH_ANTHILL& anthill, int32_t spot, bool* wrongKind) const {
  const bool roomSpot = spot >= 0 && spot < NB_AH_ROOMS;
  const bool corridor = RoomCode == ROOM_CODE_CORRIDOR;
  // The two flags are equal exactly when the kinds clash: a corridor over a room spot gives true
  // and true, a room over a corridor spot false and false. This is written before the range test,
  // so the caller gets it even for a refused spot.
  if (wrongKind) *wrongKind = roomSpot == corridor;
  if (spot < 0 || spot >= NB_AH_PLACES || roomSpot == corridor) return false;
  const bool present = anthill.GetBuiltPlace(spot) || anthill.GetBuildingPlace(spot);
  if (corridor) {
    if (present) return false;
    const C_AH_PATTERN_OF_PLACE* pattern = lpTheAnthills ? lpTheAnthills->GetLatticePlace(spot) : nullptr;
    // A corridor must touch something: one place built or under construction beyond either of its
    // two junctions is enough. Without a lattice pattern the loop does not run and the spot is
    // refused.
    for (int32_t i = 0; pattern && i < 2; ++i) {
      const C_AH_JUNCTION* junction = pattern->GetJunction(i);
      if (junction && (anthill.GetBuiltPlace(junction->OtherSide) || anthill.GetBuildingPlace(junction->OtherSide)))
        return true;
    }
    return false;
  }
  // A built room of code 12 refuses the spot, while one of code 13 or more lets the judgement go
  // on. A site under construction refuses it whatever its code.
  if (const C_AH_PLACE* built = anthill.GetBuiltPlace(spot); built && built->PlaceType < FIRST_GUARD_CODE) return false;
  if (anthill.GetBuildingPlace(spot)) return false;
  const C_AH_ROOM_TYPES* types = lpTheAnthills ? lpTheAnthills->GetRoomTypes(anthill.iRace) : nullptr;
  const C_AH_ROOM_FEATURES* features = types ? types->GetFeatures(RoomCode) : nullptr;
  if (!features) return false;
  // lpTheAnthills needs no test here, since the features could only be found through it. Both
  // level limits are inclusive.
  const int32_t level = lpTheAnthills->GetLevelOfPlace(spot);
  return level >= features->MinLevel && level <= features->MaxLevel;
}

// A marker that no longer follows is not judged again: it answers from its colour, and false if it
// never had a spot. A following one turns red when the local anthill is gone.
bool C_AH_BUILD_MARKER::ConfirmChosenSpot() {
  const C_AH_ANTHILL* local = LocalAnthill();
  if (!Following || ChosenPlace == NO_SPOT) return IsConfirmed() && ChosenPlace != NO_SPOT;
  SetColour(local && JudgeSpot(*local, ChosenPlace, nullptr));
  ApplyColour();
  return IsConfirmed();
}

void C_AH_BUILD_MARKER::Update(int32_t ms) {
  // Leaving here also skips the light's clock, so the circle stands still while the whole map is
  // shown.
  if (WholeMapShown()) {
    if (MainModel) MainModel->Hide(1);
    if (SecondModel) SecondModel->Hide(1);
    return;
  }
  C_AH_ANTHILL* local = LocalAnthill();
  if (Following && local && lpTheAnthills) {
    const int32_t spot = lpTheAnthills->GetPlaceIndexUnderCursor(local);
    // With no spot under the cursor (-1) the marker stays at its last one. A spot is judged only
    // when the cursor enters it, so later changes there go unseen until ConfirmChosenSpot.
    if (spot != -1 && spot != ChosenPlace) {
      ChosenPlace = spot;
      if (SecondModel) SecondModel->Hide(1);
      if (MainModel) MainModel->Unhide(1);
      const C_AH_PATTERN_OF_PLACE* pattern = lpTheAnthills->GetLatticePlace(spot);
      // Lattice positions are relative to the anthill; its origin brings them into the world.
      Position[0] = pattern->x + local->OrigineAH[0];
      Position[1] = pattern->y + local->OrigineAH[1];
      Position[2] = pattern->z + local->OrigineAH[2];
      Position[3] = 0.0f;
      if (MainModel) MainModel->SetPosition(Position[0], Position[1], Position[2]);
      SetRotation(SpotRotation(spot < NB_AH_ROOMS, pattern->ParityOrDirection));
      bool wrongKind = false;
      SetColour(JudgeSpot(*local, spot, &wrongKind));
      // Over a spot of the wrong kind the second model takes the main one's place, so the player
      // sees the shape that fits there, under a red light.
      if (wrongKind && SecondModel) {
        SecondModel->SetPosition(Position[0], Position[1], Position[2]);
        SecondModel->Unhide(1);
        if (MainModel) MainModel->Hide(1);
      }
      ApplyColour();
    }
  }
  LightTime += static_cast<uint32_t>(ms);
  if (!Light) return;
  // At 0.001 radian per ms a full circle takes about 6283 ms; after 1571 ms the light is a quarter
  // round, 40 units along y from the centre.
  const float angle = LIGHT_TURN * static_cast<float>(LightTime);
  const V3E_VECTOR at{Position[0] + LIGHT_CIRCLE * std::cos(angle), Position[1] + LIGHT_CIRCLE * std::sin(angle),
                      Position[2], 0.0f};
  Light->SetPosition(&at);
}

// The light goes first because it was created on the main model. Each pointer is nulled, so a
// second call, such as the destructor's, does nothing.
void C_AH_BUILD_MARKER::Release() {
  if (Light) {
    Light->Release();
    delete Light;
    Light = nullptr;
  }
  delete MainModel;
  MainModel = nullptr;
  delete SecondModel;
  SecondModel = nullptr;
}

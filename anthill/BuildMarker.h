// The marker that shows where a room or corridor will be built: the model of the
// place to build, the model of the other kind of place for a spot of the wrong kind,
// and a small light circling them, red or green. The interface moves one over the
// spots under the cursor while the player chooses; a place under construction that
// waits for its first material shows a green one.
#pragma once
#include <cstdint>

class C_AH_ANTHILL;
class C_AH_LIGHT;
class C_AH_PLACE;
class ObjetSarvek3D;

class C_AH_BUILD_MARKER {
 public:
  enum { NO_SPOT = -2 };
  static constexpr float LIGHT_LIFT = 30.0f;
  static constexpr float LIGHT_CIRCLE = 40.0f;
  static constexpr float LIGHT_TURN = 0.001f;  // radian per ms

  C_AH_BUILD_MARKER() = default;
  ~C_AH_BUILD_MARKER() { Release(); }
  C_AH_BUILD_MARKER(const C_AH_BUILD_MARKER&) = delete;
  C_AH_BUILD_MARKER& operator=(const C_AH_BUILD_MARKER&) = delete;

  // The marker of a place under construction at a world position.
  void Create(const C_AH_PLACE* place, float x, float y, float z, float w);
  // The marker that follows the spot under the cursor while a room of the code (15 a
  // corridor) is placed.
  void CreateForPlacing(int32_t roomCode, float x, float y, float z, float w);
  // Each frame: a placing marker moves to a new spot under the cursor and judges it;
  // the light circles.
  void Update(int32_t ms);
  void SetConfirmed();
  // A valid spot, or a confirmed marker.
  bool IsConfirmed() const { return ColourG == 255; }
  int32_t GetPlaceIndex() const { return ChosenPlace; }
  // The click's last look before it orders: the chosen spot is judged again, so
  // that one taken since the cursor reached it turns the marker red and is not
  // ordered. Whether to order.
  bool ConfirmChosenSpot();
  // The light and both models go; the owner deletes the marker.
  void Release();
  // The rotation of the models about z, which the place keeps once it is built.
  float GetRotation() const { return fRotation; }
  // Turns both models about z.
  void SetRotation(float angle);

  // Whether a room of RoomCode may be built at lattice spot `spot` of the anthill;
  // `wrongKind` tells a room spot for a corridor or a corridor spot for a room.
  bool JudgeSpot(const C_AH_ANTHILL& anthill, int32_t spot, bool* wrongKind) const;

  C_AH_LIGHT* Light = nullptr;  // owned
  float Position[4] = {};
  uint32_t LightTime = 0;
  uint8_t ColourR = 255, ColourG = 150, ColourB = 150;
  int32_t ChosenPlace = NO_SPOT;
  int32_t RoomCode = -1;
  int32_t Following = 0;
  ObjetSarvek3D* MainModel = nullptr;    // owned
  ObjetSarvek3D* SecondModel = nullptr;  // owned
  float fRotation = 0.0f;

 private:
  void SetColour(bool valid);
  void ApplyColour();
  void MakeModels(int32_t roomCode);
  void MakeLight(bool disabled);
};

// The save routines of the game-wide records: the global record, the clock, an
// object's cursor into the shared random table, the two cameras and the table of
// the anthill camera's views, the player's selection and one animation.
//
// The records that go as byte images (the global record, the cameras, the
// animation) are written field by field at the offsets of those images, padding and
// pointer words as zeros; what is read is checked before it reaches the record, and
// a value out of its bounds fails the load. Where the game holds no such record (the
// global record or a camera, outside a mission), a default one is written, and what
// a load reads is checked all the same, then kept nowhere: every saved game holds
// every chunk whole.
#pragma once
#include <cstdint>

#include "save/FileChunked.h"

enum : uint32_t {
  CHUNK__GLOBALS = 0x0100,
  CHUNK__TIME = 0xFB00,
  CHUNK__SELECTION = 0xFB01,
  CHUNK__CAMERAS_OUTDOOR = 0xCCC0,
  CHUNK__CAMERAS_ANTHILL = 0xCCCA
};

enum {
  GLOBALS_IMAGE_SIZE = 24,
  CAMERA_OUTDOOR_IMAGE_SIZE = 404,
  CAMERA_ANTHILL_FIRST_RUN = 280,
  CAMERA_ANTHILL_SECOND_RUN = 112,
  ANIMATION_IMAGE_SIZE = 44,
  // The most flying icons the player's selection holds.
  MAX_SELECTED = 50
};

// The last 24 bytes of the global record (on lpGlobals): the shared random cursor
// (0 when out of the table), the key-press wait flag, the header reader's byte, the
// state of the C run-time sequence, the ambient situation and its change flag.
int cGlobals__SaveLoad(C_FILE_CHUNKED* stream, void* object);
// The clock (on a cChronos): the game time to restart from, the motion steps run and
// their time.
int cChronos__SaveLoad(C_FILE_CHUNKED* stream, void* object);
// An object's cursor into the shared random table, then the shared start of the next
// new object (on a C_SELFRANDOM).
int C_SELFRANDOM__SaveLoad(C_FILE_CHUNKED* stream, void* object);
// The outdoor camera (on a CameraSarvek): its 404-byte state and its lock.
int CameraSarvek__SaveLoad(C_FILE_CHUNKED* stream, void* object);
// The anthill camera (on a CameraSarvekliere): its two state runs and the camp of
// the anthill it shows, which it is pointed at again after a load.
int CameraSarvekliere__SaveLoad(C_FILE_CHUNKED* stream, void* object);
// The anthill camera's view of each camp's anthill: 256 x (x, y, z, w).
int AHPosFromCamp__SaveLoad(C_FILE_CHUNKED* stream, void* object);
// The player's selection (through the player's interface): its count, then the world
// index of the object of each selected icon. Loading selects the icon of each object
// still there; an index out of the world or of an empty entry is passed over.
int C_Selection__SaveLoad(C_FILE_CHUNKED* stream, void* object);
// One animation (on a C_ANIMATION): its 44-byte state after the engine's handle.
int C_ANIMATION__SaveLoad(C_FILE_CHUNKED* stream, void* object);
// Whether a saved animation state is one play leaves an animation of that many frames
// in: its frame count, extra hold frames, current frame, frame period and time.
bool IsPlayedAnimationState(int32_t nbFrames, int32_t frames, int32_t hold, int32_t current, int32_t period,
                            int32_t time);

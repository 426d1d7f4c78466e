#include "anthill/AnthillServices.h"

#include "core/StubCalls.h"

C_AH_LIGHT* cPlaceServices::GetFirstLight(C_AH_PLACE*) {
  NoteStubCall("C_AH_PLACE::GetFirstLight");
  return nullptr;
}

bool cPlaceServices::IsPlaceShown(C_AH_PLACE*) {
  NoteStubCall("C_AH_PLACE::IsPlaceShown");
  return false;
}

bool cPlaceServices::IsPointShown(const V3E_VECTOR*) {
  NoteStubCall("C_AH_PLACE::IsPointShown");
  return false;
}

void cPlaceServices::GetPosition(C_AH_PLACE*, V3E_VECTOR* out) {
  NoteStubCall("C_AH_PLACE::GetPosition");
  *out = V3E_VECTOR{0.0f, 0.0f, 0.0f, 0.0f};
}

void cPlaceServices::GetRandomPos(C_AH_PLACE*, float, V3E_VECTOR* point) {
  NoteStubCall("C_AH_ANTHILL::GetRandomAHPos");
  *point = V3E_VECTOR{0.0f, 0.0f, 0.0f, 0.0f};
}

void cPlaceServices::GetOrigin(C_AH_PLACE*, V3E_VECTOR* origin) {
  NoteStubCall("C_AH_ANTHILL::GetOrigin");
  *origin = V3E_VECTOR{0.0f, 0.0f, 0.0f, 0.0f};
}

void cPlaceServices::GetCentre(C_AH_PLACE*, V3E_VECTOR* centre) {
  NoteStubCall("C_AH_PLACE::GetCentre");
  *centre = V3E_VECTOR{0.0f, 0.0f, 0.0f, 0.0f};
}

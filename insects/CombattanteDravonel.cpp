/*
 * Passes a member's death on to Insecte::Die only while it lives in a group.
 */
#include "insects/CombattanteDravonel.h"

CombattanteDravonel::CombattanteDravonel(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
    : ElementGroupe(modelName, group, definition) {}

void CombattanteDravonel::Die() {
  if (status == STATE_DEAD || !lpGroup) return;
  Insecte::Die();
}

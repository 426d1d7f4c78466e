#include "insects/Projectile.h"

#include "core/StubCalls.h"

Projectile* lpProjectile = nullptr;

void Projectile::CalculeTrajectoireTirs(bool moveModels) {
  NoteStubCall(moveModels ? "Projectile::CalculeTrajectoireTirs move" : "Projectile::CalculeTrajectoireTirs");
}

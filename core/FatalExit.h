// The program's last step on a fatal error (FatalError, core/Erreur.h), before the
// exit: what must be taken down while everything it stands on is still there, never by
// the static destructors or the exit handlers. It runs once, even when it ends in a
// fatal error of its own; null sets none.
#pragma once

void SetFatalErrorLastStep(void (*step)());

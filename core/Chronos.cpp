#include "core/Chronos.h"

void PauseClock() {}
void ResumeClock() {}

#include "app/MainJeu.h"

void MainJeu_Frame() {}

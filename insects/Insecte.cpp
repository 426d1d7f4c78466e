#include "insects/Insecte.h"

#include "insects/InsectFeatures.h"

Insecte::~Insecte() { delete lpOwnFeatures; }

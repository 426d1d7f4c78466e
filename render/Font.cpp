#include "render/Font.h"

void InitPackFont() {}
void ClosePackFont() {}

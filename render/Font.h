// The fonts (least form until the fonts are built).
#pragma once

void InitPackFont();
void ClosePackFont();

// Creation and deletion of the global game record at mission start and close.
#pragma once

void InitPackGlobals();
void ClosePackGlobals();

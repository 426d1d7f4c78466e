#include "render/CacheDMF.h"

void InitPackCacheDMF() {}
void ClosePackCacheDMF() {}
void InitPackCacheTexture() {}
void ClosePackCacheTexture() {}

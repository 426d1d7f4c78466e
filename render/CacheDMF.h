// The texture caches (least form until the 3D layer is built).
#pragma once

void InitPackCacheDMF();
void ClosePackCacheDMF();
void InitPackCacheTexture();
void ClosePackCacheTexture();

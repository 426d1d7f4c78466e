// The 3D engine kernel as the program starts it, for the fuzz targets whose packs
// hold models: the program's services, file and memory callbacks and the material
// cache.
#pragma once
#include <cstdlib>

#include "app/Services.h"
#include "core/EngineFile.h"
#include "core/Memoire.h"
#include "platform/engine3d/V3e.h"
#include "render/CacheDMF.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"

namespace fuzz {

inline void StartEngineKernel() {
  InstallServices();
  if (V3e_Init_Kernel(16) != 1 || V3e_Init_Ptr(Open_File, Read_File, nullptr, Close_File, AllocHeaderBlock,
                                               CallocHeaderBlock, ReallocHeaderBlock, FreeHeaderBlock) != 1)
    std::abort();
  InitPackCacheTexture();
}

// A new wrapper for one input, and its end with everything it loaded.
inline void NewEngine() { lpS3DEngine = new S3DEngine; }
inline void DeleteEngine() {
  InitPackObjetSarvek3D();
  delete lpS3DEngine;
  lpS3DEngine = nullptr;
}

}  // namespace fuzz

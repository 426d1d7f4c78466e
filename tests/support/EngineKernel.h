// The 3D engine's kernel started as the program starts it: the program's file
// callbacks and header-block allocators. For tests of the layers that hold them.
#pragma once
#include <gtest/gtest.h>

#include "core/EngineFile.h"
#include "core/Memoire.h"
#include "platform/engine3d/V3e.h"

inline void StartEngineKernelAsTheProgramDoes() {
  ASSERT_EQ(V3e_Init_Kernel(16), 1);
  ASSERT_EQ(V3e_Init_Ptr(Open_File, Read_File, nullptr, Close_File, AllocHeaderBlock, CallocHeaderBlock,
                         ReallocHeaderBlock, FreeHeaderBlock),
            1);
}

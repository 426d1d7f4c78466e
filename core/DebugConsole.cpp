/*
 * Defines the single shared slot through which callers reach the console.
 */
#include "core/DebugConsole.h"

cServiceSlot<IDebugConsole> DebugConsole("debug console");

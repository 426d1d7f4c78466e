// The values the program reads from the registry under "Software\Dravonel\Vodizoz".
#pragma once

// Holds the last value read until the next read.
extern char szRegistryBuffer[1024];

// 1 when a string value was read into the buffer, 2 for a 32-bit number, 0 otherwise
// (missing key or value, empty or 1024 bytes and more, other types); a 0 leaves the
// buffer as it was.
int ReadRegistryValue(const char* name);
// The same under the subkey "Debug".
int ReadRegistryDebugValue(const char* name);

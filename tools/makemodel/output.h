// The files makemodel writes.
#pragma once
#include <cstdint>
#include <vector>

// Writes the bytes to the path; an empty output (a writer that failed) counts as a
// failure too.
bool WriteToolOutput(const char* path, const std::vector<uint8_t>& bytes);

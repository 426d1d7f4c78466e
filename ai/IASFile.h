// The player's adaptation file: the mean of the modifiers the computer camps learnt
// in a skirmish, read by the computer camps of the next one. 13 little-endian 32-bit
// floats, kind 0 first, nothing else.
#pragma once
#include <cstdint>
#include <span>
#include <string>

// ".\Savegame\<player>.IAS" for the player of the menu preferences; empty without a
// player name.
std::string IASFilePath();
// The 13 modifiers of the file's bytes, each truncated toward zero and kept within
// +-1000; false, with nothing written, unless the bytes are 13 finite floats.
bool ParseIASModifiers(std::span<const uint8_t> bytes, int32_t modifiers[13]);
// The same from the file; false when it is missing or unreadable.
bool ReadIASModifiers(const char* path, int32_t modifiers[13]);
// At the end of a skirmish writes the mean modifiers of the registered computer
// camps; does nothing otherwise.
void WriteIASFile();

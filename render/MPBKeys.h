// The scrambling of ".MPB" portrait files, shared by the game and the tool that writes
// them: every byte of the pixel data is combined (exclusive or) with the byte of each
// of two repeating key texts at its position. Applying it twice gives the bytes back.
//
// The two key texts are settings: the environment variables SARVEK_MPB_KEY1 and
// SARVEK_MPB_KEY2 replace them when set and not empty; the defaults below are the keys
// every portrait of the game is written with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#define MPB_CLE1_DEFAUT "Vodizoz:portraits/minimap"
#define MPB_CLE2_DEFAUT "BMPInfo-180x78-16bits"

inline const char* GetMPBKey(int which) {
  const char* value = std::getenv(which == 1 ? "SARVEK_MPB_KEY1" : "SARVEK_MPB_KEY2");
  if (value && *value) return value;
  return which == 1 ? MPB_CLE1_DEFAUT : MPB_CLE2_DEFAUT;
}

inline void BrouilleMPB(uint8_t* data, size_t size) {
  const char* k1 = GetMPBKey(1);
  const char* k2 = GetMPBKey(2);
  const size_t n1 = std::strlen(k1), n2 = std::strlen(k2);
  for (size_t i = 0; i < size; ++i)
    data[i] = static_cast<uint8_t>(data[i] ^ static_cast<uint8_t>(k1[i % n1]) ^ static_cast<uint8_t>(k2[i % n2]));
}

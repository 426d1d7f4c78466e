// The payload layouts of the script file's element kinds, shared by the reader and
// the tool that writes script files. A layout is: some words, a pad word, a text
// field, more words, a pad word; type 115 alone has a payload of variable length.
#pragma once
#include <cstdint>

struct ScenarioLayout {
  int8_t words = 0;       // 32-bit words first
  bool pad = false;       // one unused word after them
  int16_t text = 0;       // then a text field of that many bytes
  int8_t wordsAfter = 0;  // then more words
  bool padAfter = false;  // and one unused word after those
  bool variable = false;  // type 115: counted lists (see ScenarioKinds.cpp)
};

inline constexpr int32_t SCENARIO_TYPE_BIG_CREATE_GROUP = 115;

// The layout of a kind 0..119; words 0 for a type outside.
constexpr ScenarioLayout ScenarioLayoutOf(int32_t type) {
  switch (type) {
    case 0: return {5, true, 64, 0, false, false};
    case 5: return {6, false, 0, 0, false, false};
    case 12: return {0, false, 32, 0, false, false};
    case 53: return {0, false, 64, 0, false, false};
    case 60:
    case 67:
    case 68:
    case 97:
    case 98: return {0, false, 2048, 0, false, false};
    case 69: return {0, false, 2048, 1, true, false};
    case 115: return {0, false, 0, 0, false, true};
    case 117:
    case 118: return {32, false, 0, 0, false, false};
    case 3:
    case 4:
    case 14:
    case 15:
    case 28:
    case 83:
    case 88:
    case 96:
    case 100:
    case 111:
    case 112:
    case 119: return {2, false, 0, 0, false, false};
    case 13:
    case 113:
    case 114: return {3, true, 0, 0, false, false};
    case 17:
    case 24:
    case 25:
    case 26:
    case 27:
    case 54:
    case 70:
    case 86:
    case 90:
    case 93:
    case 102: return {4, false, 0, 0, false, false};
    case 18:
    case 29:
    case 101: return {5, true, 0, 0, false, false};
    case 1:
    case 2:
    case 6:
    case 7:
    case 11:
    case 16:
    case 19:
    case 20:
    case 21:
    case 32:
    case 33:
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
    case 43:
    case 44:
    case 46:
    case 47:
    case 48:
    case 49:
    case 51:
    case 52:
    case 56:
    case 57:
    case 61:
    case 62:
    case 63:
    case 64:
    case 71:
    case 72:
    case 76:
    case 77:
    case 78:
    case 82:
    case 85:
    case 87:
    case 89:
    case 92:
    case 104:
    case 105:
    case 106:
    case 116: return {1, true, 0, 0, false, false};
    default: return {};
  }
}

// Whether word `index` of a kind's payload is a float32 (coordinates).
constexpr bool ScenarioWordIsFloat(int32_t type, int32_t index) {
  return (type == 5 && (index == 3 || index == 4)) || ((type == 13 || type == 113) && (index == 1 || index == 2)) ||
         (type == 29 && index >= 1 && index <= 4) || (type == 47 && index == 0);
}

// makeres: the resource files from their text descriptions.
//   makeres resources <description> <RESOURCES.BIN>
//   makeres helix <description> <HELIXn.HLX>
//   makeres zones <description> <ZONES.FRS>
//
// Resources: one line per described type (the others are empty, their models "NULL"):
//   type <n> <material value> <food value> <points> <growth ms> <rot ms> <extra stages>
//        <model 0> [<model 1> [<model 2> [<model 3>]]]
// Fall paths: "point <x> <y> <z> <turn degrees>" lines, or "spiral <points> <radius>
// <turns> <height>": points turning about the vertical while they drop from the
// height to the ground.
// Zones: one line per zone, corners then quantity:
//   food|material <id> <x1> <y1> <x2> <y2> <quantity> <value> allow <type>...
//   predator|prey <id> <x1> <y1> <x2> <y2> <quantity> [twice <type>...] [never <type>...]
//        [home <zone>...]    (prey only: up to 16 zones its animals feed in)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../DescriptionFile.h"

namespace {

// Copies the bit pattern instead of converting the value: 1.0f goes out as 0x3F800000, where a
// cast would give 1.
void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  Put32(out, bits);
}

// A fixed 32-byte field. Copying at most 31 characters into a zeroed buffer cuts long names and
// keeps a terminating zero.
void PutName(std::vector<uint8_t>& out, const std::string& name) {
  char field[32] = {};
  std::strncpy(field, name.c_str(), sizeof field - 1);
  out.insert(out.end(), field, field + sizeof field);
}

// The 16 bytes that open each output. The magic is copied by length, so "RES\0" keeps its zero as
// the fourth byte.
void Header(std::vector<uint8_t>& out, const char magic[4], uint32_t count) {
  out.insert(out.end(), magic, magic + 4);
  Put32(out, count);
  Put32(out, 0);
  Put32(out, 0);
}

// Fills a table of 88 types by number, then writes it whole, so the order of the lines doesn't
// matter. Each record takes 152 bytes: six words and four 32-byte names.
bool Resources(const std::string& path, const std::string& text, std::vector<uint8_t>& out) {
  struct Type {
    int material = 0, food = 0, points = 0, growth = 0, rot = 0, stages = 0;
    std::string models[4] = {"NULL", "NULL", "NULL", "NULL"};
  };
  std::vector<Type> types(88);
  const bool ok = ForEachStatement("makeres", path, text, [&](const std::string& word, std::istringstream& rest) {
    int n;
    if (word != "type" || !(rest >> n) || n < 0 || n >= 88) return false;
    Type& t = types[static_cast<size_t>(n)];
    if (!(rest >> t.material >> t.food >> t.points >> t.growth >> t.rot >> t.stages >> t.models[0])) return false;
    // The loop does its work in the condition. When the line runs out of words, the extraction
    // fails and the remaining slots keep their "NULL".
    for (int k = 1; k < 4 && (rest >> t.models[k]); ++k) {
    }
    // Material and food must fit a signed byte, because the writing loop narrows them to one.
    return t.stages >= 0 && t.stages <= 3 && t.material >= -128 && t.material <= 127 && t.food >= -128 && t.food <= 127;
  });
  if (!ok) return false;
  Header(out, "RES\0", 88);
  for (const Type& t : types) {
    // Going through uint8_t keeps the upper three bytes zero: -1 is stored as 0x000000FF, not
    // 0xFFFFFFFF.
    Put32(out, static_cast<uint8_t>(static_cast<int8_t>(t.material)));
    Put32(out, static_cast<uint8_t>(static_cast<int8_t>(t.food)));
    Put32(out, static_cast<uint32_t>(t.points));
    Put32(out, static_cast<uint32_t>(t.growth));
    Put32(out, static_cast<uint32_t>(t.rot));
    Put32(out, static_cast<uint32_t>(t.stages));
    for (const std::string& m : t.models) PutName(out, m);
  }
  return true;
}

struct Point {
  float x, y, z, turn;
};

// Collects points from both kinds of statement in the order given, then writes 48 bytes for each:
// the position and a 3 x 3 rotation. A description without points fails.
bool Helix(const std::string& path, const std::string& text, std::vector<uint8_t>& out) {
  std::vector<Point> points;
  const bool ok = ForEachStatement("makeres", path, text, [&](const std::string& word, std::istringstream& rest) {
    if (word == "point") {
      Point p;
      if (!(rest >> p.x >> p.y >> p.z >> p.turn)) return false;
      // From here on turns are in radians, as the spiral computes them.
      p.turn *= 3.14159265f / 180.0f;
      points.push_back(p);
      return true;
    }
    int n;
    float radius, turns, height;
    // At least two points are needed, since the step below divides by n - 1.
    if (word != "spiral" || !(rest >> n >> radius >> turns >> height) || n < 2) return false;
    for (int i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n - 1);
      const float a = 2.0f * 3.14159265f * turns * t;
      // The circle is centred on (0, radius), so the path starts at x = y = 0 with no turn. With 5
      // points, radius 10, one turn and height 40, the second point has t = 0.25 and lands at (10,
      // 10, 30), turned a quarter.
      points.push_back({radius * std::sin(a), radius * (1.0f - std::cos(a)), height * (1.0f - t), a});
    }
    return true;
  });
  if (!ok || points.empty()) return false;
  Header(out, "HLX\0", static_cast<uint32_t>(points.size()));
  for (const Point& p : points) {
    PutFloat(out, p.x);
    PutFloat(out, p.y);
    PutFloat(out, p.z);
    const float c = std::cos(p.turn), s = std::sin(p.turn);
    // A rotation about z, written row by row; a turn of 90 degrees gives about {0, -1, 0}, {1, 0,
    // 0}, {0, 0, 1}.
    const float rows[3][3] = {{c, -s, 0.0f}, {s, c, 0.0f}, {0.0f, 0.0f, 1.0f}};
    for (const auto& row : rows)
      for (float v : row) PutFloat(out, v);
  }
  return true;
}

// Records differ in length by type: 120 bytes for material and food, 138 for predators, 202 for
// prey. A reader has to look at the type word first to know where the next record starts.
bool Zones(const std::string& path, const std::string& text, std::vector<uint8_t>& out) {
  // Kept apart from the output because the header, which comes first, needs the final count.
  std::vector<uint8_t> records;
  uint32_t count = 0;
  const bool ok = ForEachStatement("makeres", path, text, [&](const std::string& word, std::istringstream& rest) {
    const int type = word == "material" ? 1 : word == "food" ? 2 : word == "predator" ? 4 : word == "prey" ? 8 : 0;
    int id, quantity;
    float x1, y1, x2, y2;
    if (!type || !(rest >> id >> x1 >> y1 >> x2 >> y2 >> quantity)) return false;
    Put32(records, static_cast<uint32_t>(type));
    Put32(records, static_cast<uint32_t>(id));
    PutFloat(records, x1);
    PutFloat(records, y1);
    PutFloat(records, x2);
    PutFloat(records, y2);
    Put32(records, static_cast<uint32_t>(quantity));
    // Material and food zones. The word "allow" is required even when no types follow, and then
    // all 88 bytes stay 0.
    if (type <= 2) {
      int value;
      std::string allow;
      if (!(rest >> value >> allow) || allow != "allow") return false;
      uint8_t allowed[88] = {};
      int t;
      while (rest >> t) {
        if (t < 0 || t >= 88) return false;
        allowed[t] = 1;
      }
      Put32(records, static_cast<uint32_t>(value));
      records.insert(records.end(), allowed, allowed + 88);
    } else {
      uint8_t flags[110] = {};
      std::vector<int> home;
      std::string list, item;
      // A keyword switches the list that the following numbers go to, so lists can come in any
      // order and be resumed.
      while (rest >> item) {
        if (item == "twice" || item == "never" || item == "home") {
          list = item;
          continue;
        }
        char* end = nullptr;
        const long v = std::strtol(item.c_str(), &end, 10);
        // Refuses an item that isn't a number from end to end, such as "12a".
        if (end == item.c_str() || *end) return false;
        if (list == "home") {
          home.push_back(static_cast<int>(v));
        } else if (v >= 0 && v < 110 && !list.empty()) {
          // Bit 0 marks "twice" and bit 1 "never"; a type named in both lists gets 3.
          flags[v] |= list == "twice" ? 1 : 2;
        } else {
          return false;
        }
      }
      records.insert(records.end(), flags, flags + 110);
      if (type == 8) {
        if (home.size() > 16) return false;
        // Unused slots hold -1, so "home 3 7" is stored as 3, 7 and fourteen times -1, and the
        // record keeps its length.
        home.resize(16, -1);
        for (int z : home) Put32(records, static_cast<uint32_t>(z));
      } else if (!home.empty()) {
        return false;
      }
    }
    ++count;
    return true;
  });
  if (!ok) return false;
  Header(out, "RESS", count);
  out.insert(out.end(), records.begin(), records.end());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: makeres resources|helix|zones <description> <output>\n");
    return 2;
  }
  const std::string kind = argv[1], path = argv[2];
  std::string text;
  if (!ReadText(path, text)) {
    std::fprintf(stderr, "makeres: cannot read %s\n", path.c_str());
    return 1;
  }
  std::vector<uint8_t> out;
  // An unknown kind counts as a failed parse and gets the same message. The output is opened only
  // after success, so a bad description leaves an existing file untouched.
  const bool ok = kind == "resources" ? Resources(path, text, out)
                  : kind == "helix"   ? Helix(path, text, out)
                  : kind == "zones"   ? Zones(path, text, out)
                                      : false;
  if (!ok) {
    std::fprintf(stderr, "makeres: %s: not a %s description\n", path.c_str(), kind.c_str());
    return 1;
  }
  FILE* f = std::fopen(argv[3], "wb");
  // Closing is part of the test because buffered bytes may reach the disk only then, and a full
  // disk can show up that late.
  if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "makeres: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}

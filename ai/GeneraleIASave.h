// How the defence general's two lists move in a saved game: each record as its
// fields, checked as they are read.
#pragma once
#include <cstdint>
#include <string>

#include "ai/GeneraleIA.h"
#include "anthill/Anthill.h"
#include "save/ContainerSave.h"
#include "world/ObjetMonde.h"

// A place of the anthill's lattice, or -1 for none.
inline bool IsAnthillPlaceOrNone(int32_t place) { return place >= -1 && place < C_AH_ANTHILL::NB_PLACES; }

// A place's danger: 8 bytes, the place one of the lattice.
template <>
struct S_SAVELOAD_ELEMENT<S_place_and_level_of_danger_in_AH> {
  static int SaveLoad(C_SAVELOAD& s, C_FILE_CHUNKED* stream, S_place_and_level_of_danger_in_AH& record) {
    int bytes = s.Scratch(&record.place, 4) + s.Scratch(&record.danger, 4);
    if (s.IsLoading() && !stream->Failed() && !IsAnthillPlaceOrNone(record.place))
      s.Refuse("Probleme: general invalide: la salle " + std::to_string(record.place) + "\n");
    return bytes;
  }
};

// An intruder: 12 bytes, its group and the one sent against it world indices.
template <>
struct S_SAVELOAD_ELEMENT<S_id_opponent_and_his_situation_index> {
  static int SaveLoad(C_SAVELOAD& s, C_FILE_CHUNKED* stream, S_id_opponent_and_his_situation_index& record) {
    int bytes = s.Scratch(&record.opponent, 4) + s.Scratch(&record.place, 4) + s.Scratch(&record.sender, 4);
    if (s.IsLoading() && !stream->Failed() &&
        (record.opponent < 0 || record.opponent >= NB_WORLD_IDS || !IsAnthillPlaceOrNone(record.place) ||
         record.sender < -1 || record.sender >= NB_WORLD_IDS))
      s.Refuse("Probleme: general invalide: l'intrus " + std::to_string(record.opponent) + "\n");
    return bytes;
  }
};

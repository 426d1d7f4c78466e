// A link of the hand-made lists of 3D objects {prev, next, object}.
//
// The object's class lives above this library; ReleaseObjet is compiled where it is
// called, where that class is complete.
#pragma once

class ObjetSarvek3D;

template <class Objet>
struct T_MAILLON_OBJET3D {
  T_MAILLON_OBJET3D* prev = nullptr;
  T_MAILLON_OBJET3D* next = nullptr;
  Objet* lpObjet = nullptr;

  // Deletes the object (through its virtual destructor) and clears the pointer.
  void ReleaseObjet() {
    if (!lpObjet) return;
    delete lpObjet;
    lpObjet = nullptr;
  }
};

typedef T_MAILLON_OBJET3D<ObjetSarvek3D> MaillonObjet3D;

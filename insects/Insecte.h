// One living insect (least form until the insects' life is built): what the
// features look-up needs of it.
#pragma once

class C_INSECT_FEATURES;

class Insecte {
 public:
  Insecte() = default;
  Insecte(const Insecte&) = delete;
  Insecte& operator=(const Insecte&) = delete;
  // Deletes the own features.
  virtual ~Insecte();

  // The private copy of the features that a metamorphosing insect interpolates
  // between its class and its adult class; null otherwise.
  C_INSECT_FEATURES* lpOwnFeatures = nullptr;
};

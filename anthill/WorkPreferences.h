// The work preferences of an anthill: which worker caste suits a job (least form
// until the anthill is built).
#pragma once
#include <cstdint>

class C_AH_THE_WORK_PREFERENCES {
 public:
  enum { NB_JOBS = 32, FIRST_CASTE = 5, NB_CASTES = 4 };
  C_AH_THE_WORK_PREFERENCES();

  // The caste (5..8) suited to the job; 5 for a job outside the table.
  int32_t GetWorkerTypeForAction(int32_t job) const;
  // Whether a caste may do the job; false outside the tables.
  bool CanTypeDoAction(int32_t caste, int32_t job) const;

  // Enables or disables a work kind (0 to 9). Least body.
  void SetWorkEnabled(int32_t kind, bool enabled);

  // Until the preferences are read: the caste of each job and what each caste may do.
  int32_t CasteOfJob[NB_JOBS];
  bool CanDo[NB_CASTES][NB_JOBS];
};

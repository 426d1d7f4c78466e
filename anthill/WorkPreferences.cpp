#include "anthill/WorkPreferences.h"

#include "core/StubCalls.h"

C_AH_THE_WORK_PREFERENCES::C_AH_THE_WORK_PREFERENCES() {
  for (int32_t& caste : CasteOfJob) caste = FIRST_CASTE;
  for (auto& row : CanDo)
    for (bool& can : row) can = true;
}

int32_t C_AH_THE_WORK_PREFERENCES::GetWorkerTypeForAction(int32_t job) const {
  if (job < 0 || job >= NB_JOBS) return FIRST_CASTE;
  return CasteOfJob[job];
}

bool C_AH_THE_WORK_PREFERENCES::CanTypeDoAction(int32_t caste, int32_t job) const {
  const int32_t c = caste - FIRST_CASTE;
  if (c < 0 || c >= NB_CASTES || job < 0 || job >= NB_JOBS) return false;
  return CanDo[c][job];
}

void C_AH_THE_WORK_PREFERENCES::SetWorkEnabled(int32_t kind, bool enabled) {
  NoteStubCall("C_AH_THE_WORK_PREFERENCES::SetWorkEnabled", kind * 10 + (enabled ? 1 : 0));
}

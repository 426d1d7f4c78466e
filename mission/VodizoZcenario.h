// The mission's scenario list (least form until the missions are built).
#pragma once

class cVodizoZcenarioList {
 public:
  // Updates the scenario elements in order (stops at the first that returns 2).
  void Update(int ms);
};

extern cVodizoZcenarioList* lpVodizoZcenarioList;

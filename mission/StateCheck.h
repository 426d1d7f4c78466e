// The check of the world's kept state: the counts, lists and back-references that the
// simulation keeps up to date as things happen are recomputed from the objects
// themselves and compared. A debug or test build checks after every motion step;
// SARVEK_STATE_CHECK=N checks every N steps in any build (0 turns the check off). The
// first difference ends the program with status 1, after the line
// "State check : step S : <field> of <object> : kept K, recomputed R".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One difference: the field, the object that keeps it, and the two values.
struct S_STATE_DIFFERENCE {
  std::string szField;
  std::string szObject;
  int64_t iKept = 0;
  int64_t iRecomputed = 0;
  std::string Line(int32_t step) const;
};

// A check that a higher library adds (the interface's selection): it appends its
// differences.
typedef void (*STATE_CHECK)(std::vector<S_STATE_DIFFERENCE>* differences);
void AddStateCheck(STATE_CHECK check);
void RemoveStateCheck(STATE_CHECK check);

// Every difference of the world as it stands, the simulation's own checks first, then
// the added ones; empty when the kept state agrees with the objects.
std::vector<S_STATE_DIFFERENCE> CheckWorldState();

// How often the steps are checked: SARVEK_STATE_CHECK when set, else every step in a
// build with assertions and never in an optimised one.
int32_t StateCheckPeriod();
// Run after each motion step: on a step the period falls on, checks the world and, on
// a difference, writes its line and ends the program with status 1.
void RunStateCheck(int32_t step);

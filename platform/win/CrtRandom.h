// The C run-time's pseudo-random generator with the Windows sequence.
//
// Every machine of a network game fills its random table from the same seed and
// must get the same numbers, so the game never uses the host's own rand/srand:
// it calls win::rand and win::srand, which give the classic Windows values on
// every system. Like the Windows run-time, each thread has its own state, which
// starts as if srand(1) had been called.
#pragma once

namespace win {

// The largest number rand gives (the Windows RAND_MAX).
constexpr int RandMax = 0x7fff;

// Restarts the sequence of the calling thread.
void srand(unsigned int seed);
// The next number of the calling thread's sequence, 0 to RandMax.
int rand();

// The calling thread's state of the sequence: a saved game keeps it, so that a loaded
// game goes on drawing the numbers the saved one would have drawn.
unsigned int GetRandState();
void SetRandState(unsigned int state);

}  // namespace win

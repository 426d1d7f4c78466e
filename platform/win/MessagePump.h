// Peeking the message queue from inside a long piece of work.
#pragma once

// Takes every pending mouse-move message out of the queue and dispatches it to its
// window, leaving all other messages where they are, so that the cursor follows the
// mouse while the game is busy.
void PumpMouseMoves();

// The operations of the eight game states.
#pragma once

// Fills the state table; called once after the program-level start-up succeeded.
void InitStateTable();

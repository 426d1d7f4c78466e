// The things a room shows on its floor: a mushroom, a heap of mushroom samples, the two
// eggs and a gourd. Each model's root is a bare node (the game hides it) holding the
// shapes, standing on the floor at its origin.
#pragma once

// makemodel contents <champ|taschamp|oeuf1|oeuf2|gourd> <model file>. Returns the
// tool's exit status.
int MakeContentModel(const char* part, const char* path);

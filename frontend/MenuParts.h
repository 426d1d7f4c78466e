// What the files of the menu object share: its sounds, its screen, its pictures and
// the network game's hold on its controls.
#pragma once
#include <memory>

class Unit;
struct MenuControl;

// The edit texts are kept in the preference texts of 64 bytes.
inline constexpr int kMenuMaxEditLength = 63;

void PlayMenuSound(int index);
// A network game is running: controls marked DeactivateInMP are disabled.
bool MenuNetworkGame();
// A control marked DeactivateInMP is disabled while a network game runs and enabled
// as it was once the game is over.
void ApplyNetworkDeactivation(MenuControl& c);
// The screen's size, or the fonts' screen without one (tests).
int MenuScreenWidth();
int MenuScreenHeight();
std::unique_ptr<Unit> LoadMenuPicture(const char* path);
// A picture's current frame onto the back buffer.
void DrawMenuUnit(Unit* unit, int x, int y);

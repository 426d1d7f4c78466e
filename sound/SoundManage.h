// The ambient sound manager (least form until sound is built).
#pragma once

// Per-frame update of the sound manager, with the raw frame time.
void UpdateSoundManage(int ms);

// Plays a sound file as the anthill's music.
void PlayAnthillMusic(const char* path);

void InitPackSoundManage();
void ClosePackSoundManage();

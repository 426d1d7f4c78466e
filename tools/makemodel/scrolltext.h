// The rolling 3D texts of the introduction and the credits: 24 square plates, three
// across each of eight bands, on a plane tilted away from a camera that looks along +y
// from (0, -130, 0); the animation carries them up the plane, away from the camera,
// from below the picture until the last band that holds text has left it at the top.
// Each plate has a texture of its own, a black map of 256 x 256 pixels into which the
// game writes the text's characters.
#pragma once

// `kind` is "letexte" (the introduction) or "lescredits" (the credits and greetings).
// Writes the model, its animation and the 24 textures (<name>00.dmf to <name>23.dmf
// in the texture folder); "-" skips a file.
int MakeScrollText(const char* kind, const char* modelPath, const char* animationPath, const char* textureFolder);

// Drawing a scene through OpenGL, for V3e_Render when the display the scene is bound
// to has OpenGL (platform/display/GLDisplay.h).
//
// The scene's viewport of the display's frame is cleared to black and every node of
// the object chain is drawn through the active camera, with the projection of the
// engine's conversions (horizontal field of view over the viewport's width, near
// plane at depth 1, far plane at the scene's far depth). A hidden node is passed over
// (its children are not, unless they are hidden too), and so is a node whose
// vertices lie wholly outside the view. The nodes are drawn nearest first.
//
// Colour of a surface point: the material's colour (0-255) × its texture map × light,
// where light = ambient / 255 + the sum over the shown lights that include the node
// (at most 8 a node: the nearest) of colour / 255 × multiplier × cos(incidence) ×
// range × cone:
// - range: 0 beyond the outer range; with attenuation, falls linearly from 1 at the
//   inner range to 0 at the outer range; otherwise 1;
// - cone (spots, aimed at their target): 1 within half the hotspot angle, falling
//   linearly in the cosine to 0 at half the falloff angle, 0 beyond.
// Faces are lit on both sides; vertex normals are the area-weighted mean of the
// normals of the faces around each vertex. The light is computed at each pixel for a
// node lit by a spot, by a light with attenuation or by a light whose outer range
// ends within the node's bounds; for any other node it is computed at each corner and
// blended across the faces.
//
// The renderer keeps a vertex buffer for every node it has drawn and a texture for
// every map. A node's buffer is made again when its vertices, texture coordinates or
// faces differ from what was uploaded (the program writes them in place); a map is
// uploaded again when V3e_Map_Update has been called on it since.
#pragma once
#include "platform/engine3d/V3e.h"

// Draws the scene into its display's frame; false when the display has no OpenGL.
bool GlRenderScene(V3E_SCENE* scene);

// What the last render sent to be drawn: the nodes drawn, those left out because
// no part of them was in view, the draw calls and their triangles.
struct GlRenderStats {
  int nodes = 0;
  int culled = 0;
  int draws = 0;
  int triangles = 0;
};
GlRenderStats GlLastRenderStats();

// Lines, circles, rectangles, dots, crosses and shaded polygons drawn into 16-bit pixel
// buffers in memory. Every primitive clips to its buffer and never writes outside it.
#pragma once
#include <cstdint>

#include "platform/win/Win.h"

// The shape and its target buffer, field by field in the order of the drawing code's
// parameter block; it lives in memory only, so the buffer's address takes a pointer's
// full width.
struct PRIMITIVE_2D {
  int32_t x0, y0;
  int32_t x1, y1;
  int32_t iRayon;     // radius (circles, crosses)
  int32_t iSegments;  // chords of a circle
  DWORD dwCouleur;    // plain colour: a pixel in the buffer's format (low half)
  WORD* lpBuffer;
  int32_t iPitch;  // row length of the buffer, in pixels
  int32_t iHeight;
  int32_t iWidth;
  int32_t b565;               // 1 for a 5-6-5 buffer, 0 for 5-5-5
  BYTE bRouge, bVert, bBleu;  // the blended colour, 0-255 a channel
  BYTE bOpacite;              // its opacity, 0-255
};

// A polygon vertex: position, then the colour and opacity at it.
struct SOMMET_GOURAUD {
  int32_t x, y;
  BYTE bRouge, bVert, bBleu, bOpacite;
};

void DrawLine(const PRIMITIVE_2D* p);
void DrawBlendedLine(const PRIMITIVE_2D* p);
void DrawCircle(const PRIMITIVE_2D* p);
void DrawBlendedCircle(const PRIMITIVE_2D* p);
void PlotPoint(const PRIMITIVE_2D* p);
void PlotCross(const PRIMITIVE_2D* p);
void DrawRectangle(const PRIMITIVE_2D* p);
void DrawBlendedRectangle(const PRIMITIVE_2D* p);
void DrawMarker(const PRIMITIVE_2D* p);
void DrawCross(const PRIMITIVE_2D* p);
// The vertices' colours are reduced in place to the buffer's channel widths.
int FillPolygonGouraud(SOMMET_GOURAUD* vertices, int count, const PRIMITIVE_2D* p);

// The map-modification editor (least form until the surface world is built).
#pragma once

class cMapModifs {
 public:
  // Per-frame preview and text of the editor.
  void Draw();
};

extern cMapModifs* lpMapModifs;

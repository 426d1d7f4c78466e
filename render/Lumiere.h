// The surface lights (least form until the lights are built).
#pragma once

class LumiereManager {
 public:
  // Once a frame: every present point light, then the ambient light.
  void Update(int ms);
};

// Created by the first entry into the surface view.
extern LumiereManager* lpLumiereManager;

// Scenes: the chain of top-level objects, lights, cameras, materials and maps.
#include <cmath>

#include "platform/display/DDraw.h"
#include "platform/display/GLDisplay.h"
#include "platform/engine3d/GLRenderer.h"
#include "platform/engine3d/Internal.h"

using namespace v3e;

V3E_SCENE* V3e_Scene_Create() {
  V3E_SCENE* scene = AllocRecord<V3E_SCENE>();
  scene->aspectX = scene->aspectY = 1.0f;
  scene->farDepth = 1000000.0f;
  scene->viewWidth = 640.0f;
  scene->viewHeight = 480.0f;
  scene->rowLength = 640;
  return scene;
}

void V3e_Scene_Release(V3E_SCENE* scene) {
  if (!scene) return;
  while (scene->first) V3e_Object_Release(scene->first);
  while (scene->lights) V3e_Light_Release(scene->lights);
  while (scene->cameras) V3e_Camera_Release(scene, scene->cameras);
  // Materials and maps still referenced by the program go with the scene.
  while (scene->materials) {
    V3E_MATERIAL* m = scene->materials;
    scene->materials = m->next;
    if (m->map) ReleaseMap(scene, m->map);
    Free(m);
  }
  while (scene->maps) {
    V3E_MAP* map = scene->maps;
    scene->maps = map->next;
    NotifyRelease(map);
    Free(map->pixels);
    Free(map);
  }
  Free(scene);
}

void V3e_Scene_Set_Resolution(V3E_SCENE* scene, float x, float y, float width, float height, int rowLength,
                              float aspectX, float aspectY, float farDepth) {
  scene->viewX = x;
  scene->viewY = y;
  scene->viewWidth = width;
  scene->viewHeight = height;
  scene->rowLength = rowLength;
  scene->aspectX = aspectX;
  scene->aspectY = aspectY;
  scene->farDepth = farDepth;
}

int V3e_Scene_Init_Render(V3E_SCENE* scene, void* display, int flag) {
  if (!scene) return 0;
  scene->display = display;
  scene->renderFlag = flag;
  return 1;
}

void V3e_Scene_Set_Ambient_Light(V3E_SCENE* scene, int r, int g, int b) {
  scene->ambientR = r;
  scene->ambientG = g;
  scene->ambientB = b;
}

void V3e_Scene_Set_Active_Camera(V3E_SCENE* scene, V3E_CAMERA* camera) { scene->active = camera; }

int V3e_Render(V3E_SCENE* scene, void* target, int) {
  if (!scene) return 0;
  scene->renderedObjects = scene->linkedObjects;
  ++scene->renders;
  // Drawn only when the display has OpenGL; a headless run keeps the model alone.
  if (GlRenderScene(scene) && target) {
    // The picture is drawn apart and shown under the 2D back buffer wherever that one
    // is black; the back buffer's viewport is made black as if the picture had been
    // painted over it, so the marks drawn there the frame before (a band, a marker)
    // do not stay on the screen.
    auto* back = static_cast<LPDIRECTDRAWSURFACE>(target);
    RECT view{static_cast<LONG>(std::lround(scene->viewX)), static_cast<LONG>(std::lround(scene->viewY)),
              static_cast<LONG>(std::lround(scene->viewX + scene->viewWidth)),
              static_cast<LONG>(std::lround(scene->viewY + scene->viewHeight))};
    DDBLTFX fx{sizeof(DDBLTFX), 0};
    back->Blt(&view, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  }
  return 1;
}

int V3e_Scene_Is_Drawn(const V3E_SCENE* scene) {
  return scene && GlDisplay_Get(static_cast<const V3A_DISPLAY*>(scene->display)) ? 1 : 0;
}

void V3e_Scene_Unlink_Object(V3E_SCENE* scene, V3E_OBJECT* object) {
  if (object->previous)
    object->previous->next = object->next;
  else if (scene->first == object)
    scene->first = object->next;
  else
    return;  // not in the chain
  if (object->next) object->next->previous = object->previous;
  object->previous = object->next = nullptr;
  --scene->linkedObjects;
}

void V3e_Scene_Link_Object(V3E_SCENE* scene, V3E_OBJECT* object) {
  object->previous = nullptr;
  object->next = scene->first;
  if (scene->first) scene->first->previous = object;
  scene->first = object;
  ++scene->linkedObjects;
}

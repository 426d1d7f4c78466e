// Our 3D engine: kernel, scenes, objects and their node trees, materials and texture
// maps, animations, lights, cameras, picking and the screen/world conversions.
//
// The engine keeps its own model of the world and does its maths; drawing the scene
// into a window is the renderer's business (GLRenderer.h: how surfaces are lit, what
// is uploaded when) and reads the same records.
//
// Conventions:
// - The world is right-handed with z up. Matrices act on row vectors (p' = p × M);
//   the translation sits in row 3, so A × B applies A first, then B.
// - Camera space: x to the right of the view, y up, z along the view (the depth).
// - Screen: pixels from the top-left corner of the scene's viewport, y downwards.
// - Colours of lights and the ambient light are 0-255 a channel; texture maps hold
//   16-bit pixels in the kernel's format (5-5-5 for depth 15, 5-6-5 for depth 16).
// - Every record is allocated through the kernel's memory callbacks and every file
//   (model, animation, texture) is read through its file callbacks.
//
// File formats (ours to choose):
// - Model ".O3D": a glTF 2.0 binary file. Each glTF node is an engine node (its name,
//   translation = local position, rotation = local matrix, scale = local scale; a
//   node with a matrix takes that matrix's 3 × 3 part and translation). The nodes of
//   the default scene become the object: a single root node is the object itself,
//   several roots hang as children under an unnamed object. A node's mesh becomes
//   its vertex array (POSITION), its texture-coordinate array (TEXCOORD_0, one pair
//   per vertex) and its faces (indexed triangles; each corner's vertex and texture
//   coordinate use the same index). The primitive's material is the face material:
//   glTF material name, base colour factor as the diffuse colour, and the image of
//   the base colour texture, named by its URI, as the texture map.
// - Animation ".A3D": a glTF 2.0 binary file with the same node tree as the model it
//   animates and its first animation. Frames are 30 a second: frame f samples the
//   channels (translation, rotation, scale) at f / 30 s; the frame count is the last
//   key time × 30, rounded. A node without a channel keeps its rest transform.
// - Texture ".DMF": a PNG file, converted to the kernel's 16-bit format at load; at
//   most 4096 pixels a side, with every chunk inside the file.
#pragma once
#include <cstddef>
#include <cstdint>

struct V3E_VECTOR {
  float x, y, z, w;
};

struct V3E_MATRIX {
  float m[4][4];
};

struct V3E_UV {
  float u, v;
};

// Frustum plane: a point p is inside when a·p.x + b·p.y + c·p.z >= d.
struct V3E_PLANE {
  float a, b, c, unused, d;
};

struct V3E_SCENE;
struct V3E_MATERIAL;

struct V3E_MAP {
  V3E_MAP* next;  // in the scene's list of maps
  char name[64];
  int32_t width, height;
  uint16_t* pixels;  // width × height, rows top first
  int32_t references;
  int32_t updates;     // number of V3e_Map_Update calls (a renderer uploads the map again)
  int32_t updateMode;  // mode of the last update
};

struct V3E_MATERIAL {
  V3E_MATERIAL* next;  // in the scene's list of materials
  char name[64];
  uint8_t r, g, b;
  // Two bytes the engine never reads: left to the program's own bookkeeping.
  uint8_t state;
  uint8_t uses;
  int32_t references;
  V3E_MAP* map;  // null without texture
};

struct V3E_FACE {
  int32_t vertex[3];  // indices into the node's vertex array
  int32_t uv[3];      // indices into the node's texture-coordinate array
  V3E_MATERIAL* material;
};

struct V3E_LIGHT;

// One node. A top-level object is a node without parent that sits in its scene's
// object chain (previous/next); nodes below it are linked by child/sibling.
struct V3E_OBJECT {
  V3E_OBJECT* previous;  // scene chain, top-level objects only
  V3E_OBJECT* next;
  V3E_OBJECT* parent;
  V3E_OBJECT* child;    // first child
  V3E_OBJECT* sibling;  // next sibling
  V3E_SCENE* scene;
  char name[64];
  uint32_t flags;       // V3E_HIDDEN
  V3E_VECTOR position;  // local position
  V3E_VECTOR scale;     // local scale
  V3E_VECTOR pivot;     // point of the node's own space that the transform turns about
  V3E_MATRIX matrix;    // local rotation matrix
  int32_t vertexCount;
  V3E_VECTOR* vertices;  // written in place by the program
  int32_t uvCount;
  V3E_UV* uvs;  // written in place by the program
  int32_t faceCount;
  V3E_FACE* faces;
  int32_t materialCount;  // distinct face materials, in order of first use
  V3E_MATERIAL** materials;
  // 0 (as created) to 1: how much darker than its lights make it the node and its
  // children are drawn (the darker of a node's own and its parent's counts).
  float darkening;
};

enum : uint32_t { V3E_HIDDEN = 1 };

struct V3E_ANIM_NODE {
  V3E_ANIM_NODE* child;
  V3E_ANIM_NODE* sibling;
  char name[64];
  int32_t keyCount;      // frame count + 1
  V3E_VECTOR* position;  // per frame
  V3E_VECTOR* rotation;  // per frame, quaternion x, y, z, w
  V3E_VECTOR* scale;     // per frame
};

struct V3E_ANIMATION {
  int32_t frameCount;
  V3E_ANIM_NODE* root;
};

enum { V3E_LIGHT_POINT = 0, V3E_LIGHT_SPOT = 1 };

struct V3E_LIGHT {
  V3E_LIGHT* next;  // in the scene's list of lights
  V3E_SCENE* scene;
  int32_t type;
  int32_t hidden;  // 1 at creation, until V3e_Light_Unhide
  int32_t r, g, b;
  float multiplier;
  float innerRange, outerRange;
  int32_t attenuation;
  float hotspot, falloff;  // spot cone, degrees
  V3E_VECTOR position;
  V3E_VECTOR target;   // a spot points at it
  int32_t includeAll;  // lights every object of the scene but the excluded ones
  int32_t includedCount, includedCapacity;
  V3E_OBJECT** included;  // nodes lit (includeAll 0) or not lit (includeAll 1)
  // Where each node of `included` stands, hashed by the node (kept by the light calls,
  // so that a node is found without a search of the whole list): a power of two of
  // slots, each a place in `included` or -1; null while the list never held a node.
  int32_t* slots;
  int32_t slotCount;
};

enum { V3E_CAMERA_ANTHILL = 0, V3E_CAMERA_OUTDOOR = 1 };

// A camera of type 1 looks from its position at its target; a camera of type 0
// looks from its position along its polar angles: the view heads along
// (cos yaw, -sin yaw) (yaw turns clockwise seen from above) and phi is its angle
// from the downward vertical (0 looks straight down, with the heading at the top of
// the screen; pi/2 looks level).
struct V3E_CAMERA {
  V3E_CAMERA* next;  // in the scene's list of cameras
  V3E_SCENE* scene;
  float fov;  // horizontal field of view, degrees
  int32_t type;
  V3E_VECTOR position;
  V3E_VECTOR target;
  float yaw, phi;
  V3E_MATRIX matrix;  // world to camera space, made by V3e_Camera_Make_Matrix
};

struct V3E_SCENE {
  V3E_OBJECT* first;  // head of the doubly linked chain of top-level objects
  V3E_LIGHT* lights;
  V3E_CAMERA* cameras;
  V3E_CAMERA* active;
  V3E_MATERIAL* materials;
  V3E_MAP* maps;
  int32_t ambientR, ambientG, ambientB;
  float viewX, viewY, viewWidth, viewHeight;
  int32_t rowLength;  // pixels per row of the target buffer
  float aspectX, aspectY;
  float farDepth;
  void* display;  // bound by V3e_Scene_Init_Render
  int32_t renderFlag;
  int32_t renders;          // number of V3e_Render calls
  int32_t renderedObjects;  // top-level objects in the chain at the last render
  int32_t linkedObjects;    // top-level objects in the chain now, kept by link and unlink
};

// Callbacks the program gives the kernel. The file record is the program's own
// type; the engine only passes it back.
struct S_ENGINE_FILE;
using V3E_OPEN_FN = S_ENGINE_FILE* (*)(const char* name, const char* mode);
// Returns 1 with the file's bytes (owned by the record) and their size, or 0 on
// failure, having freed the record itself (the engine then does not close it).
// A size of 0 is an empty file, which no load takes. A reader that leaves the size
// as it was (the engine presets 0xFFFFFFFF) hands a texture whose length the engine
// then takes from the PNG's own chunks, trusting the bytes to hold a whole PNG.
using V3E_READ_FN = int (*)(S_ENGINE_FILE* record, uint8_t** bytes, uint32_t* size);
using V3E_WRITE_FN = int (*)(S_ENGINE_FILE* record, const void* bytes, uint32_t size);
using V3E_CLOSE_FN = void (*)(S_ENGINE_FILE* record);
using V3E_ALLOC_FN = void* (*)(size_t size);
using V3E_CALLOC_FN = void* (*)(size_t count, size_t size);
using V3E_REALLOC_FN = void* (*)(void* block, size_t size);
using V3E_FREE_FN = void (*)(void* block);

// Kernel. Until V3e_Init_Ptr is called the kernel reads files from the current
// folder (paths resolved as the platform does) and uses the C heap; V3e_Init_Ptr
// with null file or null memory callbacks gives those back. The memory callbacks
// are changed only while the engine holds no record.
int V3e_Init_Mathlib(int flags);
int V3e_Init_Kernel(int depth);  // 15 or 16; anything else gives 0
int V3e_Init_Ptr(V3E_OPEN_FN open, V3E_READ_FN read, V3E_WRITE_FN write, V3E_CLOSE_FN close, V3E_ALLOC_FN alloc,
                 V3E_CALLOC_FN calloc, V3E_REALLOC_FN realloc, V3E_FREE_FN free);
int V3e_Init_Vtbl(int flags);
// Stops the kernel. Records still held stay valid and are released with the usual
// calls, through the same memory callbacks.
void V3e_Release_Kernel();
int V3e_Get_Kernel_Depth();

// Scenes.
V3E_SCENE* V3e_Scene_Create();
void V3e_Scene_Release(V3E_SCENE* scene);
void V3e_Scene_Set_Resolution(V3E_SCENE* scene, float x, float y, float width, float height, int rowLength,
                              float aspectX, float aspectY, float farDepth);
// Binds the scene to the display record (V3A_DISPLAY, platform/display/V3a.h) it is
// drawn on.
int V3e_Scene_Init_Render(V3E_SCENE* scene, void* display, int flag);
void V3e_Scene_Set_Ambient_Light(V3E_SCENE* scene, int r, int g, int b);
void V3e_Scene_Set_Active_Camera(V3E_SCENE* scene, V3E_CAMERA* camera);
// One render of the scene through its active camera: counted in the scene's record
// and, when its display has OpenGL, drawn into the display's frame (GLRenderer.h),
// shown at the display's next flip. The target and flag are not read.
int V3e_Render(V3E_SCENE* scene, void* target, int flag);
// 1 when V3e_Render draws the scene (its display has OpenGL), 0 otherwise (a headless
// run): work that only changes the scene's picture may then be left undone.
int V3e_Scene_Is_Drawn(const V3E_SCENE* scene);
// Takes a top-level object out of the chain (its links cleared) / puts it at the head.
void V3e_Scene_Unlink_Object(V3E_SCENE* scene, V3E_OBJECT* object);
void V3e_Scene_Link_Object(V3E_SCENE* scene, V3E_OBJECT* object);

// Objects and nodes.
// A model's textures are looked up inside the data folder: a texture name is reduced
// to a relative path, and one that is absolute or climbs out of the folder fails the
// load. A texture that cannot be read or decoded fails it too.
V3E_OBJECT* V3e_Load_Sdk_o3d(V3E_SCENE* scene, const char* name);
// After a model load that failed on one of its textures: why, naming the texture and
// the model (the model's file name, or its root node's name when it came without
// one). Empty after any other load.
const char* V3e_Get_Load_Error();
V3E_OBJECT* V3e_Object_Copy(V3E_SCENE* scene, const V3E_OBJECT* source);  // whole tree
void V3e_Object_Release(V3E_OBJECT* object);                              // a node with its subtree
void V3e_Object_Hide(V3E_OBJECT* node, int recursive);
// Sets the node's darkening, clamped to 0..1.
void V3e_Object_Set_Darkening(V3E_OBJECT* node, float darkening);
void V3e_Object_Unhide(V3E_OBJECT* node, int recursive);
int V3e_Object_Is_Hidden(const V3E_OBJECT* node);
void V3e_Object_Set_Local_Position(V3E_OBJECT* node, float x, float y, float z);
void V3e_Object_Get_Local_Position(const V3E_OBJECT* node, V3E_VECTOR* out);
void V3e_Object_Get_Global_Position(const V3E_OBJECT* node, V3E_VECTOR* out);
void V3e_Object_Set_Local_Scale(V3E_OBJECT* node, float x, float y, float z);
void V3e_Object_Get_Local_Scale(const V3E_OBJECT* node, V3E_VECTOR* out);
void V3e_Object_Set_Local_Matrix(V3E_OBJECT* node, const V3E_MATRIX* matrix);
void V3e_Object_Get_Local_Matrix(const V3E_OBJECT* node, V3E_MATRIX* out);
void V3e_Object_Set_Pivot(V3E_OBJECT* node, float x, float y, float z);
void V3e_Object_Get_Pivot(const V3E_OBJECT* node, V3E_VECTOR* out);
// Node space to world: scale about the pivot, matrix, position, then the parent's.
void V3e_Object_Get_Global_Matrix(const V3E_OBJECT* node, V3E_MATRIX* out);
V3E_OBJECT* V3e_Object_Get_First_Child(const V3E_OBJECT* node);
V3E_OBJECT* V3e_Object_Get_Next(const V3E_OBJECT* node);  // next sibling
const char* V3e_Object_Get_Name(const V3E_OBJECT* node);
// Depth first (the node, its children, then its next siblings); null when none.
V3E_OBJECT* V3e_Object_Find_Node(V3E_OBJECT* node, const char* name);
V3E_OBJECT* V3e_Object_Find_Node_Nocase(V3E_OBJECT* node, const char* name);
int V3e_Object_Get_Vertex_Count(const V3E_OBJECT* node);
V3E_VECTOR* V3e_Object_Get_Vertices(V3E_OBJECT* node);
int V3e_Object_Get_Uv_Count(const V3E_OBJECT* node);
V3E_UV* V3e_Object_Get_Uvs(V3E_OBJECT* node);
int V3e_Object_Get_Face_Count(const V3E_OBJECT* node);
V3E_FACE* V3e_Object_Get_Faces(V3E_OBJECT* node);
// Takes a node out of its parent's children (or a top-level object out of its chain).
void V3e_Object_Detach(V3E_OBJECT* node);
// Hangs a detached node under a parent, as its last child.
void V3e_Object_Attach_Child(V3E_OBJECT* parent, V3E_OBJECT* child);
// Exchanges the mesh data (vertices, texture coordinates, faces, materials) of two nodes.
void V3e_Object_Swap_Mesh(V3E_OBJECT* a, V3E_OBJECT* b);
// Frees a node's mesh data; the node keeps its place and transform.
void V3e_Object_Free_Mesh(V3E_OBJECT* node);

// Matrices.
void V3e_Matrix_Identity(V3E_MATRIX* out);
void V3e_Matrix_Rotate_X(V3E_MATRIX* out, float angle);
void V3e_Matrix_Rotate_Y(V3E_MATRIX* out, float angle);
void V3e_Matrix_Rotate_Z(V3E_MATRIX* out, float angle);
void V3e_Matrix_Mul(V3E_MATRIX* out, const V3E_MATRIX* a, const V3E_MATRIX* b);  // a × b
void V3e_Matrix_Transform(const V3E_MATRIX* matrix, const V3E_VECTOR* in, V3E_VECTOR* out);

// Materials and texture maps (of the node's own faces, in order of first use).
V3E_MATERIAL* V3e_Object_Find_First_Material(const V3E_OBJECT* node);
V3E_MATERIAL* V3e_Object_Find_Next_Material(const V3E_OBJECT* node, const V3E_MATERIAL* material);
void V3e_Material_Ref_Up(V3E_SCENE* scene, V3E_MATERIAL* material);
void V3e_Material_Ref_Down(V3E_SCENE* scene, V3E_MATERIAL* material);
V3E_MAP* V3e_Material_Get_Texture_Map(const V3E_MATERIAL* material);
uint16_t* V3e_Map_Get_Ptr(V3E_MAP* map);
void V3e_Map_Update(V3E_SCENE* scene, V3E_MAP* map, int mode);

// Animations.
V3E_ANIMATION* V3e_Load_Sdk_a3d(V3E_SCENE* scene, const char* name);
int V3e_Animation_Get_Frame_Count(const V3E_ANIMATION* animation);
void V3e_Animation_Release(V3E_ANIMATION* animation);
V3E_ANIM_NODE* V3e_Animation_Get_Root(const V3E_ANIMATION* animation);
// Sets a node to frame f of an animation node (between keys the spline is followed:
// positions and scales linearly, rotations along the shortest arc): the position
// when the first flag is set, the rotation and scale when the second is.
void V3e_Spline_Set_Frame(V3E_OBJECT* node, const V3E_ANIM_NODE* track, float frame, int setPosition, int setRotation);
// Sets frame f on a whole object: the object's children and the animation root's
// children are walked together, node for node (children paired in order); the object
// node itself keeps the transform its owner gave it.
void V3e_Object_Set_Frame(V3E_OBJECT* object, const V3E_ANIMATION* animation, float frame);

// Lights.
V3E_LIGHT* V3e_Scene_Create_Light(V3E_SCENE* scene);  // a point light, hidden
void V3e_Light_Release(V3E_LIGHT* light);
void V3e_Light_Create_Spot(V3E_LIGHT* light);  // the point light becomes a spot
void V3e_Light_Unhide(V3E_LIGHT* light);
void V3e_Light_Hide(V3E_LIGHT* light);
void V3e_Light_Set_Color(V3E_LIGHT* light, int r, int g, int b);
void V3e_Light_Set_Multiplier(V3E_LIGHT* light, float multiplier);
float V3e_Light_Get_Multiplier(const V3E_LIGHT* light);
void V3e_Light_Set_Range(V3E_LIGHT* light, float inner, float outer);
void V3e_Light_Set_Attenuation(V3E_LIGHT* light, int on);
void V3e_Light_Set_Hotspot(V3E_LIGHT* light, float degrees);
void V3e_Light_Set_Falloff(V3E_LIGHT* light, float degrees);
// Lights hang in the scene, not under an object: local and global positions agree.
void V3e_Light_Set_Global_Position(V3E_LIGHT* light, float x, float y, float z);
void V3e_Light_Set_Local_Position(V3E_LIGHT* light, float x, float y, float z);
void V3e_Light_Get_Global_Position(const V3E_LIGHT* light, V3E_VECTOR* out);
void V3e_Light_Set_Target(V3E_LIGHT* light, float x, float y, float z);
void V3e_Light_Include_Object(V3E_LIGHT* light, V3E_OBJECT* object, int recursive);
void V3e_Light_Exclude_Object(V3E_LIGHT* light, V3E_OBJECT* object, int recursive);
void V3e_Light_Include_Scene_All_Object(V3E_LIGHT* light);
void V3e_Light_Exclude_Scene_All_Object(V3E_LIGHT* light);
int V3e_Light_Is_Object_Included(const V3E_LIGHT* light, const V3E_OBJECT* node);
void V3e_Scene_All_Light_Include_Object(V3E_SCENE* scene, V3E_OBJECT* object);  // recursive
void V3e_Scene_All_Light_Exclude_Object(V3E_SCENE* scene, V3E_OBJECT* object);  // recursive

// Cameras.
V3E_CAMERA* V3e_Scene_Create_Camera(V3E_SCENE* scene);
void V3e_Camera_Release(V3E_SCENE* scene, V3E_CAMERA* camera);
void V3e_Camera_Set_Fov(V3E_CAMERA* camera, float degrees);
void V3e_Camera_Set_Type(V3E_CAMERA* camera, int type);
void V3e_Camera_Set_Position(V3E_CAMERA* camera, const V3E_VECTOR* position);
void V3e_Camera_Set_Target(V3E_CAMERA* camera, const V3E_VECTOR* target);
void V3e_Camera_Set_Polar(V3E_CAMERA* camera, float yaw, float phi);
void V3e_Camera_Make_Matrix(V3E_CAMERA* camera);
void V3e_Camera_Get_Matrix(const V3E_CAMERA* camera, V3E_MATRIX* out);
// Six planes from the last matrix made: 0 near, 1 left, 2 right, 3 top, 4 bottom, 5 far.
void V3e_Camera_Create_Frustum(const V3E_CAMERA* camera, V3E_PLANE planes[6]);

// Conversions through the scene's active camera. Each returns 0 when it has no answer
// (no active camera, a line of sight parallel to the plane, nothing under the point).
// The visible top-level object whose visible nodes' faces are hit first along the
// line of sight of the screen point, and the camera-space depth of the hit.
V3E_OBJECT* V3e_Scene_Pick_Object(V3E_SCENE* scene, float x, float y, float* depth);
int V3e_Scene_Convert_2d_To_3d_z_Camera(V3E_SCENE* scene, float x, float y, float depth, V3E_VECTOR* out);
int V3e_Scene_Convert_2d_To_3d_z(V3E_SCENE* scene, float x, float y, float z, V3E_VECTOR* out);
int V3e_Scene_Convert_Camera_To_2d(V3E_SCENE* scene, const V3E_VECTOR* point, float* x, float* y);

// Text on a 16-bit buffer of `pitch` pixels a row (the buffer's owner keeps the text
// inside it; nothing is drawn left of column 0, above row 0 or past the pitch).
void V3e_Print(const char* text, int x, int y, int pitch, uint16_t colour, uint16_t* buffer);

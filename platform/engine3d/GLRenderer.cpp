#include "platform/engine3d/GLRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/display/GLDisplay.h"
#include "platform/display/V3a.h"
#include "platform/engine3d/Internal.h"

using namespace v3e;

namespace {

constexpr int kMaxLights = 8;  // a node

// The mesh programs are compiled once for each light count (0-8) and each of the
// kinds of lights present (spots, attenuation): a loop of known length over constant
// indices, without the tests no light of the node needs, costs the software
// rasteriser a third of a loop bounded by a uniform. LIGHTS, SPOTS and ATTENUATION
// are defined before them.
//
// A node whose lights reach all of it alike (no cone, no fall with distance, no end
// of their range within it) has its light summed at each corner and blended across
// each face, as the fixed-function engines did: the fragment program is then one
// texture read, a product and a choice, where summing the lights at every pixel was
// half of the frame's time on a software rasteriser. Faces are lit on both sides, so
// each corner carries the sum for its normal and for the normal turned back, and a
// pixel takes the one of the side it shows. A spot's cone, a lamp's pool of light or
// the edge of a light's range would lose its shape between the corners of a large
// face (the anthill's rooms): a node lit so is lit at each pixel.
const char* kMeshUniforms = R"(
uniform mat4 model;        // node to world
uniform mat3 normalMatrix;
uniform mat4 view;         // world to camera (x right, y up, z the depth)
uniform vec4 projection;   // x and y scales, depth scale and offset
uniform int mirrored;      // the node's matrix turns its faces' winding round
uniform vec3 ambient;
uniform vec3 diffuse;
uniform sampler2D map;
uniform vec4 lightPosition[8];  // xyz, 1 for a spot
uniform vec4 lightColour[8];    // rgb × multiplier, 1 with attenuation
uniform vec4 lightRange[8];     // inner, outer, cos(hotspot / 2), cos(falloff / 2)
uniform vec3 lightDirection[8];
// What of light i reaches the point p of normal n before the angle of incidence (its
// range and its cone), the direction l towards it and its distance d.
float Reach(int i, vec3 p, vec3 n, out vec3 l, out float d) {
  vec3 toLight = lightPosition[i].xyz - p;
  d = length(toLight);
  l = d > 0.0 ? toLight / d : n;
  float k = 1.0;
  float inner = lightRange[i].x, outer = lightRange[i].y;
  if (d > outer) k = 0.0;
#if ATTENUATION
  else if (lightColour[i].w != 0.0 && d > inner) k *= (outer - d) / (outer - inner);
#endif
#if SPOTS
  if (lightPosition[i].w != 0.0) {
    float c = dot(-l, lightDirection[i]);
    float hot = lightRange[i].z, fall = lightRange[i].w;
    if (c < fall) k = 0.0;
    else if (c < hot) k *= (c - fall) / (hot - fall);
  }
#endif
  return k;
}
)";

// The corners' attributes, and where a point of the world falls in the clip volume.
const char* kMeshVertexCommon = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
vec4 Project(vec4 world) {
  vec4 c = view * world;
  return vec4(c.x * projection.x, c.y * projection.y, c.z * projection.z + projection.w, c.z);
}
)";

const char* kCornerVertex = R"(
out vec3 frontLight;  // diffuse × light, for the side whose winding is counter-clockwise on screen
out vec3 backLight;
out vec2 texCoord;
void main() {
  vec4 world = model * vec4(position, 1.0);
  vec3 n = normalize(normalMatrix * normal);
  vec3 front = ambient, back = ambient;
  for (int i = 0; i < LIGHTS; ++i) {
    vec3 l;
    float d;
    float k = Reach(i, world.xyz, n, l, d);
    float c = dot(n, l);
    front += lightColour[i].rgb * (k * max(c, 0.0));
    back += lightColour[i].rgb * (k * (d > 0.0 ? max(-c, 0.0) : 1.0));
  }
  bool turned = mirrored != 0;
  frontLight = diffuse * (turned ? back : front);
  backLight = diffuse * (turned ? front : back);
  texCoord = uv;
  gl_Position = Project(world);
}
)";

const char* kCornerFragment = R"(
in vec3 frontLight;
in vec3 backLight;
in vec2 texCoord;
out vec4 colour;
void main() {
  vec3 light = gl_FrontFacing ? frontLight : backLight;
  colour = vec4(clamp(texture(map, texCoord).rgb * light, 0.0, 1.0), 1.0);
}
)";

const char* kPixelVertex = R"(
out vec3 worldPosition;
out vec3 worldNormal;
out vec2 texCoord;
void main() {
  vec4 world = model * vec4(position, 1.0);
  worldPosition = world.xyz;
  worldNormal = normalMatrix * normal;
  texCoord = uv;
  gl_Position = Project(world);
}
)";

const char* kPixelFragment = R"(
in vec3 worldPosition;
in vec3 worldNormal;
in vec2 texCoord;
out vec4 colour;
void main() {
  vec3 n = normalize(worldNormal);
  if (gl_FrontFacing == (mirrored != 0)) n = -n;
  vec3 light = ambient;
  for (int i = 0; i < LIGHTS; ++i) {
    vec3 l;
    float d;
    float k = Reach(i, worldPosition, n, l, d);
    light += lightColour[i].rgb * (k * max(dot(n, l), 0.0));
  }
  vec3 base = diffuse * texture(map, texCoord).rgb;
  colour = vec4(clamp(base * light, 0.0, 1.0), 1.0);
}
)";

struct Corner {
  float position[3];
  float normal[3];
  float uv[2];
};

struct Group {
  const V3E_MATERIAL* material;
  GLint first;
  GLsizei count;
};

// What was uploaded for a node, and the copy of its arrays it was made from.
struct NodeMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  const void* vertexArray = nullptr;
  const void* uvArray = nullptr;
  const void* faceArray = nullptr;
  std::vector<V3E_VECTOR> vertices;
  std::vector<V3E_UV> uvs;
  std::vector<V3E_FACE> faces;
  std::vector<Group> groups;
  std::vector<Corner> corners;         // as sent
  std::vector<GLuint> cornerVertices;  // the vertex of each corner
  GLsizeiptr bufferBytes = 0, indexBytes = 0;
};

struct MapTexture {
  GLuint texture = 0;
  int32_t updates = -1;
  int32_t width = 0, height = 0;
};

// One compiled variant of the mesh program and where its uniforms are.
struct MeshProgram {
  GLuint id = 0;
  GLint uModel = -1, uNormalMatrix = -1, uView = -1, uProjection = -1, uAmbient = -1, uDiffuse = -1, uMap = -1,
        uMirrored = -1, uLightPosition = -1, uLightColour = -1, uLightRange = -1, uLightDirection = -1;
  uint32_t render = 0;  // the render whose view, projection and ambient it holds
};

// A node to draw in this render, how far in front of the eye its centre is, and the
// sphere around its vertices in the world.
struct DrawItem {
  const V3E_OBJECT* node;
  V3E_MATRIX global;
  float darkening;
  float depth;
  V3E_VECTOR centre;
  float radius;
};

GlRenderStats lastStats;

struct ShownLight {
  const V3E_LIGHT* light;
  std::unordered_set<const V3E_OBJECT*> listed;
  bool Lights(const V3E_OBJECT* node) const { return (listed.count(node) != 0) != (light->includeAll != 0); }
};

class SceneCache;
std::vector<SceneCache*> caches;

void OnRelease(const void* record);

class SceneCache : public GlDisplayAttachment {
 public:
  bool Init() {
    if (!Program(0, false, false, false)) return false;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const uint8_t pixel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    caches.push_back(this);
    SetReleaseHook(OnRelease);
    return true;
  }

  ~SceneCache() override {
    caches.erase(std::remove(caches.begin(), caches.end(), this), caches.end());
    if (caches.empty()) SetReleaseHook(nullptr);
    if (!SDL_GL_GetCurrentContext()) return;  // the context is gone, and everything in it
    for (auto& [node, mesh] : meshes) Forget(mesh);
    for (auto& [map, texture] : textures) Forget(texture);
    DeletePending();
    glDeleteTextures(1, &white);
    for (MeshProgram& p : programs)
      if (p.id) glDeleteProgram(p.id);
  }

  // A record is about to be freed: its buffers go at the next render, when the
  // context is current again.
  void Release(const void* record) {
    if (auto m = meshes.find(static_cast<const V3E_OBJECT*>(record)); m != meshes.end()) {
      Forget(m->second);
      meshes.erase(m);
    }
    if (auto t = textures.find(static_cast<const V3E_MAP*>(record)); t != textures.end()) {
      Forget(t->second);
      textures.erase(t);
    }
  }

  void Render(V3E_SCENE* scene, GlDisplay* gl);

 private:
  void Forget(NodeMesh& mesh) {
    if (mesh.vbo) deadBuffers.push_back(mesh.vbo);
    if (mesh.ebo) deadBuffers.push_back(mesh.ebo);
    if (mesh.vao) deadArrays.push_back(mesh.vao);
    mesh.vbo = mesh.ebo = mesh.vao = 0;
  }
  void Forget(MapTexture& texture) {
    if (texture.texture) deadTextures.push_back(texture.texture);
    texture.texture = 0;
  }
  void DeletePending() {
    if (!deadBuffers.empty()) glDeleteBuffers(GLsizei(deadBuffers.size()), deadBuffers.data());
    if (!deadArrays.empty()) glDeleteVertexArrays(GLsizei(deadArrays.size()), deadArrays.data());
    if (!deadTextures.empty()) glDeleteTextures(GLsizei(deadTextures.size()), deadTextures.data());
    deadBuffers.clear();
    deadArrays.clear();
    deadTextures.clear();
  }

  NodeMesh& Mesh(const V3E_OBJECT* node);
  GLuint Texture(const V3E_MAP* map);
  MeshProgram* Program(int lightCount, bool spots, bool attenuation, bool atEachPixel);
  void Use(MeshProgram& p);
  bool OutOfView(const V3E_OBJECT* node, const V3E_MATRIX& global, V3E_VECTOR& centre, float& radius) const;
  void CollectTree(const V3E_OBJECT* node, const V3E_MATRIX& parent, float darkening);
  void DrawNode(const DrawItem& item);

  GLuint white = 0;
  MeshProgram programs[(kMaxLights + 1) * 8];
  MeshProgram* current = nullptr;
  // What every program is given once a render: the camera and the ambient light.
  uint32_t renderCount = 0;
  const float* viewMatrix = nullptr;
  float projection[4] = {};
  float ambient[3] = {};
  float planes[6][4] = {};  // of the view, in world space; a point inside has a x + b y + c z + d >= 0
  std::vector<DrawItem> items;
  std::unordered_map<const V3E_OBJECT*, NodeMesh> meshes;
  std::unordered_map<const V3E_MAP*, MapTexture> textures;
  std::vector<GLuint> deadBuffers, deadArrays, deadTextures;
  std::vector<ShownLight> lights;  // of the scene being drawn
};

void OnRelease(const void* record) {
  for (SceneCache* cache : caches) cache->Release(record);
}

template <typename T>
bool SameArray(const std::vector<T>& kept, const T* current, int32_t count) {
  if (count < 0) count = 0;
  if (kept.size() != size_t(count)) return false;
  return count == 0 || std::memcmp(kept.data(), current, sizeof(T) * size_t(count)) == 0;
}

template <typename T>
void Keep(std::vector<T>& kept, const T* current, int32_t count) {
  if (count <= 0 || !current)
    kept.clear();
  else
    kept.assign(current, current + count);
}

// Whether a face names vertices of the node's array only.
bool ValidFace(const V3E_FACE& f, size_t vertexCount) {
  for (int k = 0; k < 3; ++k)
    if (f.vertex[k] < 0 || size_t(f.vertex[k]) >= vertexCount) return false;
  return true;
}

// Each vertex's normal: the mean of the normals of the valid faces around it, each
// weighted by its area.
void VertexNormals(const std::vector<V3E_VECTOR>& vertices, const std::vector<V3E_FACE>& faces,
                   std::vector<V3E_VECTOR>& normals) {
  normals.assign(vertices.size(), Vec(0, 0, 0));
  for (const V3E_FACE& f : faces) {
    if (!ValidFace(f, vertices.size())) continue;
    // The cross product's length is twice the face's area: larger faces weigh more.
    V3E_VECTOR n = Cross(Sub(vertices[size_t(f.vertex[1])], vertices[size_t(f.vertex[0])]),
                         Sub(vertices[size_t(f.vertex[2])], vertices[size_t(f.vertex[0])]));
    for (int k = 0; k < 3; ++k) {
      V3E_VECTOR& s = normals[size_t(f.vertex[k])];
      s = Add(s, n);
    }
  }
  for (V3E_VECTOR& n : normals) {
    n = Normalize(n);
    if (Dot(n, n) == 0.0f) n = Vec(0, 0, 1);
  }
}

// The arrays as the program left them, turned into one buffer of corners (a vertex
// with one of its texture coordinates) and a list of the faces' corners grouped by
// material: a corner that faces share is sent once, and shaded once. Faces that name a vertex outside the node's array
// are left out; a texture coordinate outside its array reads as (0, 0).
NodeMesh& SceneCache::Mesh(const V3E_OBJECT* node) {
  NodeMesh& m = meshes[node];
  int32_t vertexCount = node->vertices ? node->vertexCount : 0;
  int32_t uvCount = node->uvs ? node->uvCount : 0;
  int32_t faceCount = node->faces ? node->faceCount : 0;
  const bool sameFaces = m.vao && m.vertexArray == node->vertices && m.uvArray == node->uvs &&
                         m.faceArray == node->faces && SameArray(m.uvs, node->uvs, uvCount) &&
                         SameArray(m.faces, node->faces, faceCount);
  if (sameFaces && SameArray(m.vertices, node->vertices, vertexCount)) return m;
  std::vector<V3E_VECTOR> normals;
  if (sameFaces && m.vertices.size() == size_t(vertexCount)) {
    // Only vertices moved (a plant swaying, water rippling): the corners and the
    // faces' lists stay, the corners' positions and normals are made again, and only
    // the run of corners from the first to the last that changed is sent.
    Keep(m.vertices, node->vertices, vertexCount);
    VertexNormals(m.vertices, m.faces, normals);
    size_t first = m.corners.size(), last = 0;
    for (size_t i = 0; i < m.corners.size(); ++i) {
      const V3E_VECTOR& p = m.vertices[m.cornerVertices[i]];
      const V3E_VECTOR& n = normals[m.cornerVertices[i]];
      Corner& c = m.corners[i];
      const Corner moved{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.uv[0], c.uv[1]}};
      if (std::memcmp(&moved, &c, sizeof(Corner)) == 0) continue;
      c = moved;
      first = std::min(first, i);
      last = i;
    }
    if (first <= last) {
      glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
      glBufferSubData(GL_ARRAY_BUFFER, GLintptr(first * sizeof(Corner)),
                      GLsizeiptr((last + 1 - first) * sizeof(Corner)), &m.corners[first]);
      glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    return m;
  }
  m.vertexArray = node->vertices;
  m.uvArray = node->uvs;
  m.faceArray = node->faces;
  Keep(m.vertices, node->vertices, vertexCount);
  Keep(m.uvs, node->uvs, uvCount);
  Keep(m.faces, node->faces, faceCount);

  VertexNormals(m.vertices, m.faces, normals);
  std::vector<const V3E_FACE*> valid;
  valid.reserve(m.faces.size());
  for (const V3E_FACE& f : m.faces)
    if (ValidFace(f, m.vertices.size())) valid.push_back(&f);

  // Materials in order of first use.
  std::vector<const V3E_MATERIAL*> order;
  for (const V3E_FACE* f : valid)
    if (std::find(order.begin(), order.end(), f->material) == order.end()) order.push_back(f->material);
  std::vector<Corner>& corners = m.corners;
  std::vector<GLuint>& cornerVertices = m.cornerVertices;
  corners.clear();
  cornerVertices.clear();
  std::vector<GLuint> indices;
  indices.reserve(valid.size() * 3);
  // The corners of each vertex, chained: the first, then each one's next.
  constexpr GLuint kNone = ~GLuint(0);
  std::vector<GLuint> firstCorner(m.vertices.size(), kNone), nextCorner, cornerUv;
  m.groups.clear();
  for (const V3E_MATERIAL* material : order) {
    GLint first = GLint(indices.size());
    for (const V3E_FACE* f : valid) {
      if (f->material != material) continue;
      for (int k = 0; k < 3; ++k) {
        const size_t vertex = size_t(f->vertex[k]);
        const bool hasUv = f->uv[k] >= 0 && f->uv[k] < uvCount;
        const GLuint uvIndex = hasUv ? GLuint(f->uv[k]) : kNone;
        GLuint corner = firstCorner[vertex];
        while (corner != kNone && cornerUv[corner] != uvIndex) corner = nextCorner[corner];
        if (corner == kNone) {
          corner = GLuint(corners.size());
          const V3E_VECTOR& p = m.vertices[vertex];
          const V3E_VECTOR& n = normals[vertex];
          const V3E_UV uv = hasUv ? m.uvs[size_t(uvIndex)] : V3E_UV{0.0f, 0.0f};
          corners.push_back(Corner{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.u, uv.v}});
          cornerVertices.push_back(GLuint(vertex));
          cornerUv.push_back(uvIndex);
          nextCorner.push_back(firstCorner[vertex]);
          firstCorner[vertex] = corner;
        }
        indices.push_back(corner);
      }
    }
    m.groups.push_back(Group{material, first, GLsizei(GLint(indices.size()) - first)});
  }

  if (!m.vao) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Corner),
                          reinterpret_cast<void*>(offsetof(Corner, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Corner), reinterpret_cast<void*>(offsetof(Corner, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Corner), reinterpret_cast<void*>(offsetof(Corner, uv)));
    glBindVertexArray(0);
  }
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  GLsizeiptr bytes = GLsizeiptr(corners.size() * sizeof(Corner));
  if (bytes == m.bufferBytes && bytes > 0)
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, corners.data());
  else
    glBufferData(GL_ARRAY_BUFFER, bytes, corners.empty() ? nullptr : corners.data(), GL_DYNAMIC_DRAW);
  m.bufferBytes = bytes;
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // The list of corners belongs to the vertex array object: bound through it.
  glBindVertexArray(m.vao);
  bytes = GLsizeiptr(indices.size() * sizeof(GLuint));
  if (bytes == m.indexBytes && bytes > 0)
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, bytes, indices.data());
  else
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, indices.empty() ? nullptr : indices.data(), GL_DYNAMIC_DRAW);
  m.indexBytes = bytes;
  glBindVertexArray(0);
  return m;
}

// A map's texture, uploaded again after each V3e_Map_Update.
GLuint SceneCache::Texture(const V3E_MAP* map) {
  if (!map || !map->pixels || map->width <= 0 || map->height <= 0) return white;
  MapTexture& t = textures[map];
  if (t.texture && t.updates == map->updates && t.width == map->width && t.height == map->height) return t.texture;
  bool created = !t.texture;
  if (created) glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  // Rows top first, as the texture coordinates expect (v = 0 at the top).
  bool rgb555 = V3e_Get_Kernel_Depth() == 15;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, map->width, map->height, 0, rgb555 ? GL_BGRA : GL_RGB,
               rgb555 ? GL_UNSIGNED_SHORT_1_5_5_5_REV : GL_UNSIGNED_SHORT_5_6_5, map->pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glGenerateMipmap(GL_TEXTURE_2D);
  if (created) {
    // One mip level a pixel, not a blend of two: a software rasteriser then reads half
    // the texels for the distant ground. On the sample mission's picture the blend
    // changed about one pixel in twelve, each by no more than one step of a colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  t.updates = map->updates;
  t.width = map->width;
  t.height = map->height;
  return t.texture;
}

MeshProgram* SceneCache::Program(int lightCount, bool spots, bool attenuation, bool atEachPixel) {
  atEachPixel = atEachPixel || spots || attenuation;
  MeshProgram& p = programs[lightCount * 8 + (atEachPixel ? 4 : 0) + (spots ? 2 : 0) + (attenuation ? 1 : 0)];
  if (p.id) return &p;
  const std::string defines = "#version 330 core\n#define LIGHTS " + std::to_string(lightCount) + "\n#define SPOTS " +
                              (spots ? "1" : "0") + "\n#define ATTENUATION " + (attenuation ? "1" : "0") + "\n";
  std::string error;
  const std::string vertex = defines + kMeshUniforms + kMeshVertexCommon + (atEachPixel ? kPixelVertex : kCornerVertex);
  const std::string fragment = defines + kMeshUniforms + (atEachPixel ? kPixelFragment : kCornerFragment);
  p.id = GlBuildProgram(vertex.c_str(), fragment.c_str(), error);
  if (!p.id) return nullptr;
  const std::pair<const char*, GLint*> names[] = {{"model", &p.uModel},
                                                  {"normalMatrix", &p.uNormalMatrix},
                                                  {"view", &p.uView},
                                                  {"projection", &p.uProjection},
                                                  {"ambient", &p.uAmbient},
                                                  {"diffuse", &p.uDiffuse},
                                                  {"map", &p.uMap},
                                                  {"mirrored", &p.uMirrored},
                                                  {"lightPosition", &p.uLightPosition},
                                                  {"lightColour", &p.uLightColour},
                                                  {"lightRange", &p.uLightRange},
                                                  {"lightDirection", &p.uLightDirection}};
  for (auto& [name, location] : names) *location = glGetUniformLocation(p.id, name);
  return &p;
}

void SceneCache::Use(MeshProgram& p) {
  if (current != &p) {
    glUseProgram(p.id);
    current = &p;
  }
  if (p.render == renderCount) return;
  p.render = renderCount;
  glUniform1i(p.uMap, 0);
  glUniformMatrix4fv(p.uView, 1, GL_FALSE, viewMatrix);
  glUniform4fv(p.uProjection, 1, projection);
  glUniform3fv(p.uAmbient, 1, ambient);
}

// Whether the sphere around the node's vertices (centre and radius), where its matrix
// puts it, lies wholly behind one of the planes of the view: none of it can reach the
// picture.
bool SceneCache::OutOfView(const V3E_OBJECT* node, const V3E_MATRIX& global, V3E_VECTOR& centre, float& radius) const {
  const V3E_VECTOR* v = node->vertices;
  centre = Vec(global.m[3][0], global.m[3][1], global.m[3][2]);
  radius = HUGE_VALF;
  if (!v || node->vertexCount <= 0) return false;
  V3E_VECTOR lo = v[0], hi = v[0];
  for (int32_t i = 1; i < node->vertexCount; ++i) {
    lo = Vec(std::min(lo.x, v[i].x), std::min(lo.y, v[i].y), std::min(lo.z, v[i].z));
    hi = Vec(std::max(hi.x, v[i].x), std::max(hi.y, v[i].y), std::max(hi.z, v[i].z));
  }
  const V3E_VECTOR c = Vec((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f);
  const V3E_VECTOR half = Sub(hi, c);
  const float(*m)[4] = global.m;
  float scale = 0.0f;
  for (int j = 0; j < 3; ++j) scale = std::max(scale, m[j][0] * m[j][0] + m[j][1] * m[j][1] + m[j][2] * m[j][2]);
  radius = std::sqrt(Dot(half, half)) * std::sqrt(scale);
  const float x = c.x * m[0][0] + c.y * m[1][0] + c.z * m[2][0] + m[3][0];
  const float y = c.x * m[0][1] + c.y * m[1][1] + c.z * m[2][1] + m[3][1];
  const float z = c.x * m[0][2] + c.y * m[1][2] + c.z * m[2][2] + m[3][2];
  centre = Vec(x, y, z);
  // A bound that is not a number culls nothing: every comparison is false.
  for (const float* q : planes)
    if (q[0] * x + q[1] * y + q[2] * z + q[3] < -radius) return true;
  return false;
}

// The inverse of a matrix's 3 × 3 part (identity when it has none): turns normals
// (as columns) the way the matrix turns points (as rows).
void NormalMatrix(const V3E_MATRIX& m, float out[9], bool& mirrored) {
  const float(*a)[4] = m.m;
  float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
              a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  mirrored = det < 0.0f;
  if (std::fabs(det) < 1e-20f) {
    for (int i = 0; i < 9; ++i) out[i] = (i % 4 == 0) ? 1.0f : 0.0f;
    return;
  }
  float inv = 1.0f / det;
  out[0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
  out[1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
  out[2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
  out[3] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
  out[4] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
  out[5] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
  out[6] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
  out[7] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
  out[8] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
}

void SceneCache::DrawNode(const DrawItem& item) {
  const V3E_OBJECT* node = item.node;
  const V3E_MATRIX& global = item.global;
  NodeMesh& mesh = Mesh(node);
  if (mesh.groups.empty()) return;

  // The lights that include the node, the nearest first when there are too many.
  V3E_VECTOR at = Vec(global.m[3][0], global.m[3][1], global.m[3][2]);
  std::vector<std::pair<float, const V3E_LIGHT*>> chosen;
  for (const ShownLight& s : lights)
    if (s.Lights(node)) {
      V3E_VECTOR d = Sub(s.light->position, at);
      chosen.emplace_back(Dot(d, d), s.light);
    }
  if (chosen.size() > size_t(kMaxLights)) {
    std::stable_sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    chosen.resize(kMaxLights);
  }
  float position[kMaxLights * 4] = {}, colour[kMaxLights * 4] = {}, range[kMaxLights * 4] = {},
                              direction[kMaxLights * 3] = {};
  bool spots = false, attenuation = false, rangeEndsWithin = false;
  for (size_t i = 0; i < chosen.size(); ++i) {
    const V3E_LIGHT* l = chosen[i].second;
    bool spot = l->type == V3E_LIGHT_SPOT;
    spots = spots || spot;
    attenuation = attenuation || l->attenuation;
    // A light whose outer range ends within the node lights part of a face: the edge
    // is kept only when each pixel is lit. (Not a number, as well, lights each pixel.)
    const V3E_VECTOR d = Sub(l->position, item.centre);
    const float distance = std::sqrt(Dot(d, d));
    if (!(distance + item.radius <= l->outerRange || distance - item.radius > l->outerRange)) rangeEndsWithin = true;
    position[i * 4 + 0] = l->position.x;
    position[i * 4 + 1] = l->position.y;
    position[i * 4 + 2] = l->position.z;
    position[i * 4 + 3] = spot ? 1.0f : 0.0f;
    colour[i * 4 + 0] = float(l->r) / 255.0f * l->multiplier;
    colour[i * 4 + 1] = float(l->g) / 255.0f * l->multiplier;
    colour[i * 4 + 2] = float(l->b) / 255.0f * l->multiplier;
    colour[i * 4 + 3] = l->attenuation ? 1.0f : 0.0f;
    range[i * 4 + 0] = l->innerRange;
    range[i * 4 + 1] = l->outerRange;
    float hot = std::cos(std::clamp(l->hotspot, 0.0f, 360.0f) * kPi / 360.0f);
    float fall = std::cos(std::clamp(l->falloff, 0.0f, 360.0f) * kPi / 360.0f);
    range[i * 4 + 2] = std::max(hot, fall);
    range[i * 4 + 3] = std::min(hot, fall);
    V3E_VECTOR dir = Normalize(Sub(l->target, l->position));
    if (Dot(dir, dir) == 0.0f) dir = Vec(0, 0, -1);
    direction[i * 3 + 0] = dir.x;
    direction[i * 3 + 1] = dir.y;
    direction[i * 3 + 2] = dir.z;
  }
  MeshProgram* p = Program(int(chosen.size()), spots, attenuation, rangeEndsWithin);
  if (!p) return;
  Use(*p);
  if (!chosen.empty()) {
    glUniform4fv(p->uLightPosition, GLsizei(chosen.size()), position);
    glUniform4fv(p->uLightColour, GLsizei(chosen.size()), colour);
    glUniform4fv(p->uLightRange, GLsizei(chosen.size()), range);
    glUniform3fv(p->uLightDirection, GLsizei(chosen.size()), direction);
  }

  // The matrices act on row vectors; GL reads each row as a column, which is the
  // same product for column vectors.
  glUniformMatrix4fv(p->uModel, 1, GL_FALSE, &global.m[0][0]);
  float normal[9];
  bool mirrored = false;
  NormalMatrix(global, normal, mirrored);
  glUniformMatrix3fv(p->uNormalMatrix, 1, GL_TRUE, normal);
  glUniform1i(p->uMirrored, mirrored ? 1 : 0);

  glBindVertexArray(mesh.vao);
  const float bright = 1.0f - item.darkening;
  for (const Group& g : mesh.groups) {
    const V3E_MATERIAL* material = g.material;
    if (material)
      glUniform3f(p->uDiffuse, material->r / 255.0f * bright, material->g / 255.0f * bright,
                  material->b / 255.0f * bright);
    else
      glUniform3f(p->uDiffuse, bright, bright, bright);
    glBindTexture(GL_TEXTURE_2D, Texture(material ? material->map : nullptr));
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(g.first) * sizeof(GLuint)));
    ++lastStats.draws;
    lastStats.triangles += g.count / 3;
  }
  ++lastStats.nodes;
  glBindVertexArray(0);
}

void SceneCache::CollectTree(const V3E_OBJECT* node, const V3E_MATRIX& parent, float darkening) {
  V3E_MATRIX global = LocalMatrix(node);
  V3e_Matrix_Mul(&global, &global, &parent);
  darkening = std::clamp(std::max(darkening, node->darkening), 0.0f, 1.0f);
  if (!(node->flags & V3E_HIDDEN) && node->faceCount > 0 && node->vertexCount > 0) {
    V3E_VECTOR centre;
    float radius = 0.0f;
    if (OutOfView(node, global, centre, radius)) {
      ++lastStats.culled;
    } else {
      // Depth of the node's origin: the order of drawing, nearest first.
      const float* v = viewMatrix;
      const float depth = global.m[3][0] * v[2] + global.m[3][1] * v[6] + global.m[3][2] * v[10] + v[14];
      items.push_back(DrawItem{node, global, darkening, depth, centre, radius});
    }
  }
  for (const V3E_OBJECT* c = node->child; c; c = c->sibling) CollectTree(c, global, darkening);
}

void SceneCache::Render(V3E_SCENE* scene, GlDisplay* gl) {
  lastStats = GlRenderStats{};
  DeletePending();
  gl->BindFrame();
  int frameHeight = gl->Height();
  GLint x = GLint(std::lround(scene->viewX));
  GLint w = GLint(std::lround(scene->viewWidth));
  GLint h = GLint(std::lround(scene->viewHeight));
  GLint y = frameHeight - GLint(std::lround(scene->viewY)) - h;  // GL counts rows from the bottom
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const V3E_CAMERA* camera = scene->active;
  if (camera) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    ++renderCount;
    current = nullptr;
    viewMatrix = &camera->matrix.m[0][0];
    // Same projection as the conversions: focal length = half the width / tan(fov / 2).
    float sx = 1.0f / std::tan(camera->fov * kPi / 360.0f);
    float sy = sx * scene->viewWidth / scene->viewHeight;
    float n = kNearDepth;
    float f = std::max(scene->farDepth, n * 2.0f);
    const float a = (f + n) / (f - n), b = -2.0f * f * n / (f - n);
    const float p[4] = {sx, sy, a, b};
    std::copy(p, p + 4, projection);
    ambient[0] = float(scene->ambientR) / 255.0f;
    ambient[1] = float(scene->ambientG) / 255.0f;
    ambient[2] = float(scene->ambientB) / 255.0f;
    // The clip volume's planes in camera space (x right, y up, z the depth, as the
    // vertex program's w), as (x, y, z, constant), taken to world space.
    const float eyePlanes[6][4] = {{sx, 0, 1, 0},  {-sx, 0, 1, 0},   {0, sy, 1, 0},
                                   {0, -sy, 1, 0}, {0, 0, a + 1, b}, {0, 0, 1 - a, -b}};
    const float(*m)[4] = camera->matrix.m;
    for (int i = 0; i < 6; ++i) {
      const float* e = eyePlanes[i];
      float* q = planes[i];
      for (int j = 0; j < 4; ++j) q[j] = e[0] * m[j][0] + e[1] * m[j][1] + e[2] * m[j][2];
      q[3] += e[3];
      const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
      if (length > 0.0f) {
        for (int j = 0; j < 4; ++j) q[j] /= length;
      } else {  // a plane of nothing culls nothing
        q[0] = q[1] = q[2] = 0.0f;
        q[3] = 1.0f;
      }
    }

    lights.clear();
    for (const V3E_LIGHT* l = scene->lights; l; l = l->next) {
      if (l->hidden) continue;
      ShownLight s{l, {}};
      s.listed.insert(l->included, l->included + std::max(l->includedCount, 0));
      lights.push_back(std::move(s));
    }
    V3E_MATRIX identity;
    V3e_Matrix_Identity(&identity);
    items.clear();
    for (const V3E_OBJECT* o = scene->first; o; o = o->next) CollectTree(o, identity, 0.0f);
    // Nearest first: what lies behind fails the depth test before it is shaded. The
    // sort is stable, so surfaces at one depth keep the chain's order between them.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& near, const DrawItem& far) { return near.depth < far.depth; });
    // A software rasteriser draws what it was sent only once it is flushed: flushed
    // every few thousand triangles, it draws the first while the rest are being sent
    // instead of after all of them, and flushed at the end while the program goes on.
    constexpr int kTrianglesAFlush = 8000;
    int flushedAt = 0;
    for (const DrawItem& item : items) {
      DrawNode(item);
      if (lastStats.triangles - flushedAt >= kTrianglesAFlush) {
        glFlush();
        flushedAt = lastStats.triangles;
      }
    }
    glFlush();
    items.clear();
    lights.clear();
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
  }
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace

bool GlRenderScene(V3E_SCENE* scene) {
  GlDisplay* gl = GlDisplay_Get(static_cast<const V3A_DISPLAY*>(scene->display));
  if (!gl) return false;
  if (!gl->MakeCurrent()) return false;
  auto* cache = dynamic_cast<SceneCache*>(gl->Attachment());
  if (!cache) {
    auto made = std::make_unique<SceneCache>();
    if (!made->Init()) return false;
    cache = made.get();
    gl->SetAttachment(std::move(made));
  }
  cache->Render(scene, gl);
  return true;
}

GlRenderStats GlLastRenderStats() { return lastStats; }

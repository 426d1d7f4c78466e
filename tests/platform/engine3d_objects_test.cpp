// Models made by the model writer: loading, copying, releasing, node trees, in-place
// edits, hiding, materials and texture maps, and files that are not what they claim.
#include <cstring>

#include "tests/platform/engine3d_fixture.h"

namespace engine3d_test {
namespace {

// Lists names depth first: a node, then everything below it, then its next sibling. The loop
// follows siblings and the recursion goes down, where a node without children passes null and adds
// nothing. Siblings after the starting node are listed too, so start at a root to get one whole
// object.
std::vector<std::string> WalkNames(const V3E_OBJECT* node) {
  std::vector<std::string> names;
  for (; node; node = V3e_Object_Get_Next(node)) {
    names.push_back(V3e_Object_Get_Name(node));
    for (const std::string& n : WalkNames(V3e_Object_Get_First_Child(node))) names.push_back(n);
  }
  return names;
}

TEST_F(Engine3d, LoadCopyAndReleaseGoThroughTheCallbacksAndLeaveNothing) {
  V3E_OBJECT* worker = V3e_Load_Sdk_o3d(scene, "worker.o3d");
  ASSERT_NE(worker, nullptr);
  // A copy reads no file: two workers exist by the end of the loads, yet the list of opened names
  // below holds worker.o3d and worker.dmf once each.
  V3E_OBJECT* copy = V3e_Object_Copy(scene, worker);
  ASSERT_NE(copy, nullptr);
  V3E_OBJECT* room = V3e_Load_Sdk_o3d(scene, "room.o3d");
  ASSERT_NE(room, nullptr);
  V3E_ANIMATION* walk = V3e_Load_Sdk_a3d(scene, "worker.a3d");
  ASSERT_NE(walk, nullptr);

  // Every file came through the callbacks, the texture once for the scene.
  EXPECT_EQ(counters.names, (std::vector<std::string>{"worker.o3d", "worker.dmf", "room.o3d", "worker.a3d"}));
  // The files are closed again as soon as they are read, while the memory blocks stay taken as
  // long as the loaded objects live.
  EXPECT_EQ(counters.opens, counters.closes);
  EXPECT_GT(counters.liveBlocks, 0);

  // The chain holds the three objects, newest first, doubly linked.
  EXPECT_EQ(scene->first, room);
  EXPECT_EQ(room->next, copy);
  EXPECT_EQ(copy->next, worker);
  EXPECT_EQ(worker->previous, copy);
  EXPECT_EQ(worker->next, nullptr);

  // Releasing the original leaves the copy whole (it shares no mesh data).
  V3e_Object_Release(worker);
  EXPECT_EQ(copy->next, nullptr);
  // The root, the body, the head, the thorax, six legs and the abdomen make 11 nodes.
  EXPECT_EQ(WalkNames(copy).size(), 11u);
  V3E_OBJECT* leg = V3e_Object_Find_Node(copy, "body_leg1");
  ASSERT_NE(leg, nullptr);
  ASSERT_GT(leg->vertexCount, 0);
  // The first texel is still full red in 5-6-5 bits (31 << 11 = 0xF800), so the texture that was
  // read for both workers outlives the first of them.
  EXPECT_EQ(V3e_Map_Get_Ptr(V3e_Material_Get_Texture_Map(V3e_Object_Find_First_Material(leg)))[0], 0xF800);

  // The material and map lists run empty only after the last object using them goes. The animation
  // is not in the object chain and needs its own release.
  V3e_Object_Release(copy);
  V3e_Object_Release(room);
  V3e_Animation_Release(walk);
  EXPECT_EQ(scene->first, nullptr);
  EXPECT_EQ(scene->materials, nullptr);  // no object holds them any more
  EXPECT_EQ(scene->maps, nullptr);
}

// The room is loaded before the callback starts to throw, so it shows that a failed load leaves
// the existing chain untouched. The worker's model file is already read when its texture throws,
// which breaks the load off halfway, and the exception reaches the caller.
TEST_F(Engine3d, AThrowingFileCallbackLeavesNoHalfBuiltObject) {
  V3E_OBJECT* room = V3e_Load_Sdk_o3d(scene, "room.o3d");
  ASSERT_NE(room, nullptr);
  counters.throwOnTexture = true;
  EXPECT_THROW(V3e_Load_Sdk_o3d(scene, "worker.o3d"), std::runtime_error);
  EXPECT_EQ(scene->first, room);
  EXPECT_EQ(room->next, nullptr);
  EXPECT_EQ(scene->maps, nullptr);
  // The room holds the only materials left. If the list is not empty after this, the interrupted
  // load has left one of its own behind.
  V3e_Object_Release(room);
  EXPECT_EQ(scene->materials, nullptr);
  // TearDown checks that every block went back.
}

TEST_F(Engine3d, SceneReleaseFreesWhatTheProgramLeftInIt) {
  ASSERT_NE(V3e_Load_Sdk_o3d(scene, "worker.o3d"), nullptr);
  V3E_OBJECT* room = V3e_Load_Sdk_o3d(scene, "room.o3d");
  // This extra reference is never given back, so releasing the objects alone would not bring the
  // material's count to zero. The scene has to free it regardless.
  V3e_Material_Ref_Up(scene, V3e_Object_Find_First_Material(room->child));
  V3E_LIGHT* light = V3e_Scene_Create_Light(scene);
  // The light now refers to an object of the same scene, so the release also has to cope with
  // links between the things it frees.
  V3e_Light_Include_Object(light, room, 1);
  V3e_Scene_Set_Active_Camera(scene, V3e_Scene_Create_Camera(scene));
  // TearDown releases the scene and checks that nothing is left.
}

TEST_F(Engine3d, NodeTreeKeepsTheDescribedOrderAndFindsNodesByName) {
  V3E_OBJECT* worker = V3e_Load_Sdk_o3d(scene, "worker.o3d");
  ASSERT_NE(worker, nullptr);
  EXPECT_STREQ(V3e_Object_Get_Name(worker), "worker");
  // The abdomen comes after the six legs because it is a sibling of the thorax, and the walk
  // finishes the thorax's subtree first.
  EXPECT_EQ(WalkNames(worker),
            (std::vector<std::string>{"worker", "body", "body_head", "body_thorax", "body_leg1", "body_leg2",
                                      "body_leg3", "body_leg4", "body_leg5", "body_leg6", "body_abdomen"}));
  V3E_OBJECT* thorax = V3e_Object_Find_Node(worker, "body_thorax");
  ASSERT_NE(thorax, nullptr);
  EXPECT_EQ(V3e_Object_Find_Node(worker, "body_leg3")->parent, thorax);
  EXPECT_EQ(V3e_Object_Find_Node(worker, "BODY_THORAX"), nullptr);
  EXPECT_EQ(V3e_Object_Find_Node_Nocase(worker, "BODY_THORAX"), thorax);
  EXPECT_EQ(V3e_Object_Find_Node(worker, "body_leg"), nullptr);  // no prefix match
  EXPECT_EQ(V3e_Object_Find_Node(worker, "nothing"), nullptr);

  // Local and global positions follow the tree: thorax at (0, 0, 1.8) in the body.
  V3E_VECTOR p;
  V3e_Object_Set_Local_Position(worker, 100, 200, 10);
  // No render happens between the move and this question, so the global position must follow from
  // the current local values: 10 + 1.8 = 11.8 in height.
  V3e_Object_Get_Global_Position(thorax, &p);
  EXPECT_NEAR(p.x, 100.0f, 1e-4);
  EXPECT_NEAR(p.y, 200.0f, 1e-4);
  EXPECT_NEAR(p.z, 11.8f, 1e-4);
  V3E_MATRIX turn;
  V3e_Matrix_Rotate_Z(&turn, 3.14159265f / 2);
  // Neither the turn nor the scale replaces the position set before; the root stays at (100, 200,
  // 10) and only the offsets of its children change.
  V3e_Object_Set_Local_Matrix(worker, &turn);
  V3e_Object_Set_Local_Scale(worker, 2, 2, 2);
  V3e_Object_Get_Global_Position(V3e_Object_Find_Node(worker, "body_head"), &p);
  // The head sits 4.4 along x at height 1.8: scaled by 2, turned a quarter to +y.
  EXPECT_NEAR(p.x, 100.0f, 1e-3);
  // 200 + 2 × 4.4 = 208.8 along y, and below it 10 + 2 × 1.8 = 13.6 in height. Nothing of the
  // offset is left along x after the quarter turn.
  EXPECT_NEAR(p.y, 208.8f, 1e-3);
  EXPECT_NEAR(p.z, 13.6f, 1e-3);
}

TEST_F(Engine3d, VertexAndUvEditsInPlaceAreSeenLaterAndStayInTheirCopy) {
  V3E_OBJECT* room = V3e_Load_Sdk_o3d(scene, "room.o3d");
  ASSERT_NE(room, nullptr);
  // The copy is taken before the edits, so it keeps the old values to compare with at the end.
  V3E_OBJECT* copy = V3e_Object_Copy(scene, room);
  V3E_OBJECT* crate = V3e_Object_Find_Node(room, "cargo");
  ASSERT_NE(crate, nullptr);
  ASSERT_EQ(V3e_Object_Get_Vertex_Count(crate), 24);  // six quads
  ASSERT_EQ(V3e_Object_Get_Uv_Count(crate), 24);
  // Two triangles for each of the six quads. The quads do not share corners, which is why there
  // are 24 vertices and not 8.
  ASSERT_EQ(V3e_Object_Get_Face_Count(crate), 12);

  V3E_VECTOR* vertices = V3e_Object_Get_Vertices(crate);
  EXPECT_FLOAT_EQ(vertices[0].x, -2.0f);
  vertices[0].x = 7.5f;
  V3E_UV* uvs = V3e_Object_Get_Uvs(crate);
  V3E_FACE* faces = V3e_Object_Get_Faces(crate);
  // Texture coordinates are reached through the face's own uv indices, not through vertex numbers.
  // This one goes from 1.0 to 1.25.
  uvs[faces[0].uv[1]].u += 0.25f;

  // The node is looked up afresh and its arrays are fetched again, which proves that the pointers
  // above led to the stored data and not to a temporary copy.
  V3E_OBJECT* again = V3e_Object_Find_Node(room, "cargo");
  EXPECT_FLOAT_EQ(V3e_Object_Get_Vertices(again)[0].x, 7.5f);
  EXPECT_FLOAT_EQ(V3e_Object_Get_Uvs(again)[V3e_Object_Get_Faces(again)[0].uv[1]].u, 1.25f);

  V3E_OBJECT* copiedCrate = V3e_Object_Find_Node(copy, "cargo");
  EXPECT_FLOAT_EQ(V3e_Object_Get_Vertices(copiedCrate)[0].x, -2.0f);
  EXPECT_FLOAT_EQ(V3e_Object_Get_Uvs(copiedCrate)[V3e_Object_Get_Faces(copiedCrate)[0].uv[1]].u, 1.0f);
}

TEST_F(Engine3d, HideAndUnhideReachTheSubtreeOnlyWhenRecursive) {
  V3E_OBJECT* worker = V3e_Load_Sdk_o3d(scene, "worker.o3d");
  ASSERT_NE(worker, nullptr);
  V3E_OBJECT* thorax = V3e_Object_Find_Node(worker, "body_thorax");
  V3E_OBJECT* leg = V3e_Object_Find_Node(worker, "body_leg2");
  V3E_OBJECT* abdomen = V3e_Object_Find_Node(worker, "body_abdomen");

  // With 0 only the node's own flag changes. The leg below still reports itself as not hidden, so
  // the answer for one node says nothing about its ancestors.
  V3e_Object_Hide(thorax, 0);
  EXPECT_TRUE(V3e_Object_Is_Hidden(thorax));
  EXPECT_FALSE(V3e_Object_Is_Hidden(leg));

  V3e_Object_Hide(thorax, 1);
  EXPECT_TRUE(V3e_Object_Is_Hidden(leg));
  EXPECT_FALSE(V3e_Object_Is_Hidden(abdomen));  // a sibling is not below
  EXPECT_FALSE(V3e_Object_Is_Hidden(worker));

  // The reverse case: the thorax is shown again, but the leg keeps the flag that the recursive
  // call gave it.
  V3e_Object_Unhide(thorax, 0);
  EXPECT_FALSE(V3e_Object_Is_Hidden(thorax));
  EXPECT_TRUE(V3e_Object_Is_Hidden(leg));

  // The leg is still hidden from the step before, so this also checks that a recursive unhide
  // clears flags set by earlier calls.
  V3e_Object_Hide(worker, 1);
  V3e_Object_Unhide(worker, 1);
  for (const char* name : {"worker", "body", "body_thorax", "body_leg2", "body_abdomen"})
    EXPECT_FALSE(V3e_Object_Is_Hidden(V3e_Object_Find_Node(worker, name))) << name;
}

TEST_F(Engine3d, DetachAttachAndMeshSwapMoveWholeParts) {
  V3E_OBJECT* worker = V3e_Load_Sdk_o3d(scene, "worker.o3d");
  ASSERT_NE(worker, nullptr);
  V3E_OBJECT* body = V3e_Object_Find_Node(worker, "body");
  V3E_OBJECT* head = V3e_Object_Find_Node(worker, "body_head");
  V3E_OBJECT* abdomen = V3e_Object_Find_Node(worker, "body_abdomen");

  V3e_Object_Detach(head);
  EXPECT_EQ(V3e_Object_Get_First_Child(body), V3e_Object_Find_Node(worker, "body_thorax"));
  EXPECT_EQ(V3e_Object_Find_Node(worker, "body_head"), nullptr);
  // Attaching puts the child last: the head was the body's first child and now follows the
  // abdomen.
  V3e_Object_Attach_Child(body, head);
  EXPECT_EQ(abdomen->sibling, head);
  EXPECT_EQ(head->parent, body);

  // These values are read before the swap because afterwards each node answers with the other's
  // mesh.
  int headVertices = head->vertexCount;
  float headX = head->vertices[0].x;
  float abdomenX = abdomen->vertices[0].x;
  V3e_Object_Swap_Mesh(head, abdomen);
  EXPECT_FLOAT_EQ(head->vertices[0].x, abdomenX);
  EXPECT_FLOAT_EQ(abdomen->vertices[0].x, headX);
  // The count has to travel with the vertex array, or one node would be read past its end. Names
  // and tree links stay where they were.
  EXPECT_EQ(abdomen->vertexCount, headVertices);

  // This frees the mesh the head holds now, which was the abdomen's before the swap. The material
  // goes with the mesh.
  V3e_Object_Free_Mesh(head);
  EXPECT_EQ(head->vertexCount, 0);
  EXPECT_EQ(V3e_Object_Find_First_Material(head), nullptr);
  EXPECT_EQ(V3e_Object_Find_Node(worker, "body_head"), head);  // the node stays

  // A detached part outlives its object and is released on its own.
  V3e_Object_Detach(head);
  // The head must be detached before this call, since releasing an object takes its whole tree
  // along and the next line would then release the head a second time.
  V3e_Object_Release(worker);
  V3e_Object_Release(head);
}

TEST_F(Engine3d, SceneChainCanBeUnlinkedAndRelinkedAroundARender) {
  V3E_OBJECT* a = V3e_Load_Sdk_o3d(scene, "room.o3d");
  V3E_OBJECT* b = V3e_Load_Sdk_o3d(scene, "room.o3d");
  V3E_OBJECT* c = V3e_Load_Sdk_o3d(scene, "room.o3d");
  // Loading puts new objects in front, so the chain starts as c, b, a.
  V3e_Scene_Unlink_Object(scene, b);  // middle
  EXPECT_EQ(c->next, a);
  EXPECT_EQ(a->previous, c);
  V3e_Scene_Unlink_Object(scene, c);  // head
  V3e_Scene_Unlink_Object(scene, b);  // already out: the count must not drop again
  EXPECT_EQ(scene->first, a);
  EXPECT_EQ(V3e_Render(scene, nullptr, 0), 1);
  // Only a is still linked, so objects outside the chain are not rendered although they still
  // exist.
  EXPECT_EQ(scene->renderedObjects, 1);
  // Linking also puts an object in front, so b followed by c restores the order c, b, a.
  V3e_Scene_Link_Object(scene, b);
  V3e_Scene_Link_Object(scene, c);
  EXPECT_EQ(scene->first, c);
  EXPECT_EQ(c->next, b);
  EXPECT_EQ(b->next, a);
  V3e_Render(scene, nullptr, 0);
  // The object count belongs to the last render alone, 3 and not 1 + 3, while the number of
  // renders adds up.
  EXPECT_EQ(scene->renderedObjects, 3);
  EXPECT_EQ(scene->renders, 2);
}

TEST_F(Engine3d, TextureMapsTakeTheKernelPixelFormatAndCountUpdates) {
  struct Case {
    int depth;
    bool sizeUnreported;
    uint16_t red, green, blue, white;
  };
  // The texture holds red, green, blue and white. At depth 16 green has six bits (63 << 5 =
  // 0x07E0); at 15 each colour has five, so red is 31 << 10 = 0x7C00 and white leaves the top bit
  // clear. The last case expects the same pixels when the texture's size is not reported.
  for (const Case& c :
       {Case{16, false, 0xF800, 0x07E0, 0x001F, 0xFFFF}, Case{15, false, 0x7C00, 0x03E0, 0x001F, 0x7FFF},
        Case{16, true, 0xF800, 0x07E0, 0x001F, 0xFFFF}}) {
    SCOPED_TRACE(c.depth);
    // The depth must be set before the load, which is when the texture is turned into kernel
    // pixels.
    ASSERT_EQ(V3e_Init_Kernel(c.depth), 1);
    counters.textureSizeUnreported = c.sizeUnreported;
    V3E_OBJECT* worker = V3e_Load_Sdk_o3d(scene, "worker.o3d");
    ASSERT_NE(worker, nullptr);
    V3E_MATERIAL* legs = V3e_Object_Find_First_Material(V3e_Object_Find_Node(worker, "body_leg1"));
    ASSERT_NE(legs, nullptr);
    EXPECT_STREQ(legs->name, "legs");
    EXPECT_EQ(V3e_Object_Find_Next_Material(V3e_Object_Find_Node(worker, "body_leg1"), legs), nullptr);
    V3E_MAP* map = V3e_Material_Get_Texture_Map(legs);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->width, 2);
    EXPECT_EQ(map->height, 2);
    uint16_t* pixels = V3e_Map_Get_Ptr(map);
    EXPECT_EQ(pixels[0], c.red);
    EXPECT_EQ(pixels[1], c.green);
    EXPECT_EQ(pixels[2], c.blue);
    EXPECT_EQ(pixels[3], c.white);
    pixels[3] = 0;  // the program writes the pixels, then asks for an update
    V3e_Map_Update(scene, map, 2);
    EXPECT_EQ(map->updates, 1);
    EXPECT_EQ(map->updateMode, 2);
    // A material without a texture has no map; its colour is kept.
    V3E_MATERIAL* shell = V3e_Object_Find_First_Material(V3e_Object_Find_Node(worker, "body_head"));
    EXPECT_EQ(V3e_Material_Get_Texture_Map(shell), nullptr);
    EXPECT_EQ(shell->r, 120);
    // Released within the loop so that the map goes too; a map still in the scene would be used
    // again with the pixels of the previous depth.
    V3e_Object_Release(worker);
  }
  // The depth belongs to the kernel and not to the scene, so it would carry over into tests that
  // expect 16-bit pixels.
  V3e_Init_Kernel(16);
}

TEST_F(Engine3d, MaterialReferencesKeepAMaterialAfterItsObjectsAreGone) {
  V3E_OBJECT* room = V3e_Load_Sdk_o3d(scene, "room.o3d");
  V3E_MATERIAL* earth = V3e_Object_Find_First_Material(V3e_Object_Find_Node(room, "floor"));
  ASSERT_NE(earth, nullptr);
  EXPECT_EQ(V3e_Object_Find_First_Material(V3e_Object_Find_Node(room, "pillar")), earth);  // shared in one file
  // The program's reference comes on top of those held by the objects, so the pointer stays valid
  // after the room is released.
  V3e_Material_Ref_Up(scene, earth);
  V3e_Object_Release(room);
  EXPECT_EQ(scene->materials, earth);  // held by the program alone
  EXPECT_STREQ(earth->name, "earth");
  // This drops the last reference, which frees the material and takes it off the scene's list.
  V3e_Material_Ref_Down(scene, earth);
  EXPECT_EQ(scene->materials, nullptr);
}

TEST_F(Engine3d, MissingFilesAndBrokenFilesGiveANullResult) {
  EXPECT_EQ(V3e_Load_Sdk_o3d(scene, "absent.o3d"), nullptr);
  EXPECT_EQ(V3e_Load_Sdk_a3d(scene, "absent.a3d"), nullptr);
  // A model whose texture is missing does not load.
  ModelDescription textured = Describe("material m 1 2 3 gone.dmf\nbox b - m 0 0 0 1 1 1\n");
  WriteModel("textured.o3d", textured);
  EXPECT_EQ(V3e_Load_Sdk_o3d(scene, "textured.o3d"), nullptr);

  std::vector<uint8_t> good = ReadBytes("room.o3d");
  std::string text(good.begin(), good.end());
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Replaces the first match with text of equal length, so the chunk lengths and offsets in the
  // file stay right and the load can fail only on the changed value. A pattern that is not found
  // fails the test instead of quietly trying the good file.
  auto patched = [&](const std::string& from, const std::string& to) {
    EXPECT_EQ(from.size(), to.size());
    std::string s = text;
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  };
  // The cuts test the reader of the container, the patched indices the checks on what it contains.
  // In the last case node 0 lists itself as a child, and a walk down that tree would never end.
  std::vector<Case> cases = {
      {"empty (the reader fails and frees its own record)", ""},
      {"header only", text.substr(0, 12)},
      {"cut in the middle", text.substr(0, text.size() / 2)},
      {"cut before the end", text.substr(0, text.size() - 4)},
      {"not a binary glTF", "glTX" + text.substr(4)},
      {"buffer view out of range", patched("\"bufferView\":0,", "\"bufferView\":9,")},
      {"count beyond the buffer", patched("\"count\":24,", "\"count\":94,")},
      {"mesh out of range", patched("\"mesh\":0", "\"mesh\":7")},
      {"material out of range", patched("\"material\":0", "\"material\":8")},
      {"child out of range", patched("\"children\":[1", "\"children\":[9")},
      {"child is its own parent", patched("\"children\":[1", "\"children\":[0")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("broken.o3d", std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
    EXPECT_EQ(V3e_Load_Sdk_o3d(scene, "broken.o3d"), nullptr);
    // Read as an animation the file may hold enough (its tree), but never too much.
    V3e_Animation_Release(V3e_Load_Sdk_a3d(scene, "broken.o3d"));
  }
  // None of the failed loads, the one with the missing texture included, has left an object in the
  // chain.
  EXPECT_EQ(scene->first, nullptr);
}

}  // namespace
}  // namespace engine3d_test

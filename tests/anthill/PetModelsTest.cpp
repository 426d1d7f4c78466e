// The sample packs hold the animals the pet rooms breed, under the names the rooms
// look them up by, each of the class the room's groups are made of: without them a
// beetle, gnat or greenfly room stays empty.
#include "insects/InsecteTypes.h"
#include "render/CacheDMF.h"
#include "render/S3DEngine.h"
#include "tests/insects/InsectFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using PetModelsTest = ShippedPacksTest;

TEST_F(PetModelsTest, EachPetRoomFindsItsAnimalOfItsClass) {
  struct Case {
    const char* model;
    int32_t classIndex;
  } cases[] = {{"mpk_coleoptereN", 108}, {"mpk_moucheron", 109}, {"mpk_predateur_puceron", 44}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    DefObjet3D* def = nullptr;
    ASSERT_TRUE(lpS3DEngine->FindDefObjet3D(c.model, &def));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->iClasse, c.classIndex);
    // The same animal as the class table's own model.
    DefObjet3D* own = nullptr;
    ASSERT_TRUE(lpS3DEngine->FindDefObjet3D(lpGlobals->ClassTable.Names[c.classIndex][S_CLASS_TABLE::MODEL], &own));
    EXPECT_EQ(def->iRace, own->iRace);
    EXPECT_EQ(def->bVolant, own->bVolant);
  }
}

}  // namespace

// The menus' state that the CD music reads, installed for every test of the folder:
// the tests set it as the menus would.
#include <gtest/gtest.h>

#include "tests/sound/SoundPlayFixture.h"

namespace soundtest {

FakeMenuMusic MenuMusic;

namespace {
class MenuMusicEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { MenuMusicState.Install(&MenuMusic); }
  void TearDown() override { MenuMusicState.Install(nullptr); }
};
const ::testing::Environment* const kInstalled = ::testing::AddGlobalTestEnvironment(new MenuMusicEnvironment);
}  // namespace

}  // namespace soundtest

// Which of a container's children are drawn while the mission's flying-icons filter
// holds one mode or another.
#include <gtest/gtest.h>

#include <vector>

#include "ui/Controle.h"
#include "ui/FlyingIconsFilter.h"

namespace {

std::vector<int> drawn;

// A child that notes when it is drawn.
class Marker : public Controle {
 public:
  Marker(ControleConteneur* parent, int32_t type, int id)
      : Controle(parent, type, nullptr, 0, 0, 1, 1, true), iId(id) {}
  void Draw(int32_t, int32_t) override { drawn.push_back(iId); }
  int iId;
};

// The filter starts in mode 0; only mode 1 keeps the flying icons (type 10) undrawn,
// and the container's other children are drawn whatever the mode, in the order they
// were added. Outside a mission there is no filter and every icon is drawn.
TEST(FlyingIconsFilter, OnlyModeOneKeepsAContainersFlyingIconsUndrawn) {
  ControleConteneur panel(nullptr, 0, nullptr, 0, 0, 100, 100);
  new Marker(&panel, CONTROLE_ICONE_VOLANTE, 1);
  new Marker(&panel, 0, 2);
  new Marker(&panel, CONTROLE_ICONE_VOLANTE, 3);
  const struct {
    bool filter;
    int32_t mode;
    std::vector<int> drawn;
  } cases[] = {
      {false, 0, {1, 2, 3}}, {true, 0, {1, 2, 3}}, {true, 1, {2}}, {true, 2, {1, 2, 3}}, {true, 3, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.filter ? "mode " : "no filter ") << c.mode);
    if (c.filter) {
      InitPackFlyingIconsFilter();
      ASSERT_NE(lpFlyingIconsFilter, nullptr);
      EXPECT_EQ(lpFlyingIconsFilter->iMode, 0);
      lpFlyingIconsFilter->iMode = c.mode;
    }
    drawn.clear();
    panel.Draw(0, 0);
    EXPECT_EQ(drawn, c.drawn);
    ClosePackFlyingIconsFilter();
    EXPECT_EQ(lpFlyingIconsFilter, nullptr);
  }
}

}  // namespace

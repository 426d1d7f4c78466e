// The fields the world's hot reads take, as each class lists them beside its fields:
// the lines asked for them are theirs wherever an object starts, and no more than the
// class allows. A field moved away from the others of its list makes the list lie on
// more lines: the test then fails and the layout wants a look (move the field back
// beside the others, or raise the budget if the read truly needs the line).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "insects/Insecte.h"
#include "support/HotLinesCheck.h"
#include "world/GroupMemberList.h"
#include "world/GroupeDravonel.h"
#include "world/ObjetMonde.h"

namespace {

struct HotListCheck {
  std::string name;
  std::vector<std::string> failures;
};

template <auto List>
HotListCheck CheckHotList(const std::string& name) {
  return {name, CheckHotLines<List>()};
}

TEST(HotFieldsTest, EveryHotListIsAskedForItsOwnLinesAndNoMoreThanItAllows) {
  const HotListCheck checks[] = {
      CheckHotList<GroupeDravonel::StepFields()>("band's step"),
      CheckHotList<GroupeDravonel::LookFields()>("band seen by a perception"),
      CheckHotList<Insecte::StepFields()>("member's step"),
      CheckHotList<Insecte::LookFields()>("seen band's leader"),
      CheckHotList<ObjetMonde::LookFields()>("neighbour of a perception"),
      CheckHotList<ObjetMonde::ScheduleFields()>("object picked by the schedule"),
      CheckHotList<GroupMemberList::WalkFields()>("walk over a member list"),
      CheckHotList<GroupMemberList::LeaderFields()>("member list's leader"),
  };
  for (const HotListCheck& c : checks) EXPECT_EQ(c.failures, std::vector<std::string>{}) << c.name;
}

}  // namespace

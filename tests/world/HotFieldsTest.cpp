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

struct ListCheck {
  std::string name;
  std::vector<std::string> failures;
  size_t lines;
};

template <auto List>
ListCheck Check(const std::string& name) {
  return {name, CheckLines<List>(), FieldLines<List>::MOST_LINES};
}

TEST(HotFieldsTest, EveryHotListIsAskedForItsOwnLinesAndNoMoreThanItAllows) {
  const ListCheck checks[] = {
      Check<GroupeDravonel::StepFields()>("band's step"),
      Check<GroupeDravonel::LookFields()>("band seen by a perception"),
      Check<Insecte::StepFields()>("member's step"),
      Check<Insecte::LookFields()>("seen band's leader"),
      Check<ObjetMonde::LookFields()>("neighbour of a perception"),
      Check<ObjetMonde::ScheduleFields()>("object picked by the schedule"),
      Check<GroupMemberList::WalkFields()>("walk over a member list"),
      Check<GroupMemberList::LeaderFields()>("member list's leader"),
  };
  for (const ListCheck& c : checks) {
    EXPECT_EQ(c.failures, std::vector<std::string>{}) << c.name;
    RecordProperty(c.name, static_cast<int>(c.lines));
  }
}

}  // namespace

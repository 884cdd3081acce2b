#include <gtest/gtest.h>

#include "model/model.h"

using namespace kel;

TEST(ProjectFile, NewProjectBytes) {
  auto p = NewProject();
  p->Normalize();
  std::string s = EncodeProject(*p);
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 41);
  EXPECT_NE(s.back(), '\n');
}

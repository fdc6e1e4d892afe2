// The form a count gives its word: the teens take the many form whatever their last digit.
#include "numbers.h"

#include <gtest/gtest.h>

namespace {

TEST(Numbers, EachCountTakesItsPluralForm) {
  struct Case {
    uint64_t count;
    PluralForm form;
  };
  const Case cases[] = {
      {0, PluralMany},        {1, PluralOne},         {2, PluralFew},         {4, PluralFew},
      {5, PluralMany},        {11, PluralMany},       {12, PluralMany},       {14, PluralMany},
      {20, PluralMany},       {21, PluralEndsInOne},  {22, PluralFew},        {24, PluralFew},
      {25, PluralMany},       {101, PluralEndsInOne}, {111, PluralMany},      {112, PluralMany},
      {114, PluralMany},      {1004, PluralFew},      {1013, PluralMany},     {UINT64_MAX, PluralMany},
  };
  for (const Case& c : cases) EXPECT_EQ(c.form, PluralFormOf(c.count)) << c.count;
}

}  // namespace

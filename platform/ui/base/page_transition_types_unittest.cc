/*
 * Checks how a page transition value splits into a core type in its low bits and qualifier flags
 * above them. Each test builds values with PageTransitionFromInt and passes them to the query
 * helpers, comparing raw integers where the exact bits matter. The first test separates type from
 * qualifiers, the second covers valid and unknown core types, and the third walks the core types
 * for their names and frame kind. The tests share no state and can run in any order.
 */
#include "ui/base/page_transition_types.h"

#include <cstdint>
#include <string>

#include "gtest/gtest.h"

namespace ui {
namespace {

TEST(PageTransitionTypesTest, CoreTypeIgnoresQualifiers) {
  PageTransition typed_from_bar = PageTransitionFromInt(
      PAGE_TRANSITION_TYPED | PAGE_TRANSITION_FROM_ADDRESS_BAR);
  EXPECT_TRUE(PageTransitionCoreTypeIs(typed_from_bar, PAGE_TRANSITION_TYPED));
  EXPECT_FALSE(PageTransitionCoreTypeIs(typed_from_bar, PAGE_TRANSITION_LINK));
  // The exact comparison fails because the address bar bit is still set; once the qualifiers are
  // stripped, the same comparison succeeds.
  EXPECT_FALSE(PageTransitionTypeIncludingQualifiersIs(typed_from_bar,
                                                       PAGE_TRANSITION_TYPED));
  EXPECT_TRUE(PageTransitionTypeIncludingQualifiersIs(
      PageTransitionStripQualifier(typed_from_bar), PAGE_TRANSITION_TYPED));
  EXPECT_EQ(static_cast<int32_t>(PageTransitionGetQualifier(typed_from_bar)),
            0x02000000);

  // The top bit is a qualifier too: stripping it leaves the core type.
  PageTransition reload_redirect = PageTransitionFromInt(
      PAGE_TRANSITION_RELOAD | PAGE_TRANSITION_SERVER_REDIRECT);
  EXPECT_EQ(static_cast<int32_t>(PageTransitionStripQualifier(reload_redirect)),
            8);
  EXPECT_TRUE(PageTransitionIsRedirect(reload_redirect));
  // A reload on its own carries no redirect bit, so the result above came from the qualifier and
  // not from the core type.
  EXPECT_FALSE(PageTransitionIsRedirect(PAGE_TRANSITION_RELOAD));
}

TEST(PageTransitionTypesTest, FromIntKeepsKnownTypesAndMapsUnknownOnesToLink) {
  struct Case {
    int32_t in;
    int32_t out;
  } cases[] = {
      {0, 0},
      {10, 10},
      {8 | 0x01000000, 8 | 0x01000000},
      // Core type 11 is unknown: link, qualifiers kept.
      {11, 0},
      {0xFF | 0x40000000, 0x40000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // A value counts as valid exactly when conversion leaves it unchanged, so one table drives
    // both checks: 10 maps to 10 and is valid, while 11 maps to 0 and is not.
    EXPECT_EQ(PageTransitionIsValidType(c.in), c.in == c.out);
    EXPECT_EQ(static_cast<int32_t>(PageTransitionFromInt(c.in)), c.out);
  }
}

TEST(PageTransitionTypesTest, NamesAndFrameKinds) {
  const char* names[] = {"link",
                         "typed",
                         "auto_bookmark",
                         "auto_subframe",
                         "manual_subframe",
                         "generated",
                         "auto_toplevel",
                         "form_submit",
                         "reload",
                         "keyword",
                         "keyword_generated"};
  // The core value indexes the name table, so a larger PAGE_TRANSITION_LAST_CORE needs another
  // name here, in numeric order. The chain start flag is added to show that the lookups ignore
  // qualifiers.
  for (int32_t core = 0; core <= PAGE_TRANSITION_LAST_CORE; ++core) {
    PageTransition type =
        PageTransitionFromInt(core | PAGE_TRANSITION_CHAIN_START);
    EXPECT_EQ(std::string(PageTransitionGetCoreTransitionString(type)),
              names[core]);
    // Values 3 and 4 are the two subframe names in the table above.
    EXPECT_EQ(PageTransitionIsMainFrame(type), core != 3 && core != 4);
  }
}

}  // namespace
}  // namespace ui

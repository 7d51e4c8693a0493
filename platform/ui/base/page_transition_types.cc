/*
 * Takes navigation transitions apart with bit masks: the low byte is the core type, the bits above
 * it are qualifiers. The helpers work on plain integers obtained from Bits, and
 * PageTransitionFromInt turns a raw integer into a transition with a known core type.
 */
#include "ui/base/page_transition_types.h"

namespace ui {

namespace {

// The enum's == and != are deleted, so comparisons have to go through the integer value.
int32_t Bits(PageTransition type) {
  return static_cast<int32_t>(type);
}

}  // namespace

// A typed navigation reached by going back, 0x01000001, matches PAGE_TRANSITION_TYPED, because
// both give 1 under the mask.
bool PageTransitionCoreTypeIs(PageTransition lhs, PageTransition rhs) {
  return (Bits(lhs) & PAGE_TRANSITION_CORE_MASK) ==
         (Bits(rhs) & PAGE_TRANSITION_CORE_MASK);
}

bool PageTransitionTypeIncludingQualifiersIs(PageTransition lhs,
                                             PageTransition rhs) {
  return Bits(lhs) == Bits(rhs);
}

PageTransition PageTransitionStripQualifier(PageTransition type) {
  return static_cast<PageTransition>(Bits(type) & PAGE_TRANSITION_CORE_MASK);
}

PageTransition PageTransitionGetQualifier(PageTransition type) {
  return static_cast<PageTransition>(Bits(type) &
                                     PAGE_TRANSITION_QUALIFIER_MASK);
}

bool PageTransitionIsValidType(int32_t type) {
  // Masking first leaves 0 to 255, so values made negative by the server redirect bit are judged
  // correctly too. Core types 0 to 10 pass.
  return (type & PAGE_TRANSITION_CORE_MASK) <= PAGE_TRANSITION_LAST_CORE;
}

PageTransition PageTransitionFromInt(int32_t type) {
  if (!PageTransitionIsValidType(type)) {
    // 0x0100000B has core type 11, which is unknown, so it becomes 0x01000000: a link that keeps
    // its forward/back qualifier.
    return static_cast<PageTransition>(PAGE_TRANSITION_LINK |
                                       (type & PAGE_TRANSITION_QUALIFIER_MASK));
  }
  return static_cast<PageTransition>(type);
}

bool PageTransitionIsMainFrame(PageTransition type) {
  return !PageTransitionCoreTypeIs(type, PAGE_TRANSITION_AUTO_SUBFRAME) &&
         !PageTransitionCoreTypeIs(type, PAGE_TRANSITION_MANUAL_SUBFRAME);
}

bool PageTransitionIsRedirect(PageTransition type) {
  // Either redirect bit is enough; the chain start and end bits lie outside this mask and do not
  // count.
  return (Bits(type) & PAGE_TRANSITION_IS_REDIRECT_MASK) != 0;
}

const char* PageTransitionGetCoreTransitionString(PageTransition type) {
  switch (Bits(type) & PAGE_TRANSITION_CORE_MASK) {
    case PAGE_TRANSITION_LINK:
      return "link";
    case PAGE_TRANSITION_TYPED:
      return "typed";
    case PAGE_TRANSITION_AUTO_BOOKMARK:
      return "auto_bookmark";
    case PAGE_TRANSITION_AUTO_SUBFRAME:
      return "auto_subframe";
    case PAGE_TRANSITION_MANUAL_SUBFRAME:
      return "manual_subframe";
    case PAGE_TRANSITION_GENERATED:
      return "generated";
    case PAGE_TRANSITION_AUTO_TOPLEVEL:
      return "auto_toplevel";
    case PAGE_TRANSITION_FORM_SUBMIT:
      return "form_submit";
    case PAGE_TRANSITION_RELOAD:
      return "reload";
    case PAGE_TRANSITION_KEYWORD:
      return "keyword";
    case PAGE_TRANSITION_KEYWORD_GENERATED:
      return "keyword_generated";
  }
  // Reached for core types 11 to 255, which can occur when an integer was cast without
  // PageTransitionFromInt.
  return "invalid";
}

}  // namespace ui

// Mirrors the platform's ui/base/page_transition_types.h: how a navigation came
// about, as a core type in the low byte and qualifier bits above it. The values
// are the platform's (they are stored in history and sent between processes).
// Transitions are compared through the helper functions, never with ==, which
// is deleted as in the platform, so qualifiers cannot make a comparison fail by
// accident. Left out: the history-specific helpers
// (PageTransitionIsWebTriggerable and the like) and the string form of
// qualifiers.
#ifndef UI_BASE_PAGE_TRANSITION_TYPES_H_
#define UI_BASE_PAGE_TRANSITION_TYPES_H_

#include <cstdint>

namespace ui {

enum PageTransition {
  PAGE_TRANSITION_FIRST = 0,
  // The user followed a link.
  PAGE_TRANSITION_LINK = PAGE_TRANSITION_FIRST,
  // The user typed the address, or chose it from the address bar's suggestions.
  PAGE_TRANSITION_TYPED = 1,
  // The user chose a bookmark or a similar entry of the browser's interface.
  PAGE_TRANSITION_AUTO_BOOKMARK = 2,
  // A subframe loaded automatically as part of its page.
  PAGE_TRANSITION_AUTO_SUBFRAME = 3,
  // The user navigated a subframe explicitly.
  PAGE_TRANSITION_MANUAL_SUBFRAME = 4,
  // The user chose a suggestion that is not the typed address (a search, for
  // instance).
  PAGE_TRANSITION_GENERATED = 5,
  // A top-level load that the user did not ask for (a start-up page, an
  // extension's tab...).
  PAGE_TRANSITION_AUTO_TOPLEVEL = 6,
  // The user submitted a form.
  PAGE_TRANSITION_FORM_SUBMIT = 7,
  // The page was reloaded, or a browser page loaded in place of another.
  PAGE_TRANSITION_RELOAD = 8,
  // A keyword search from the address bar.
  PAGE_TRANSITION_KEYWORD = 9,
  // The visit a keyword search generates for its provider.
  PAGE_TRANSITION_KEYWORD_GENERATED = 10,
  PAGE_TRANSITION_LAST_CORE = PAGE_TRANSITION_KEYWORD_GENERATED,
  PAGE_TRANSITION_CORE_MASK = 0xFF,

  // Qualifiers.
  // The navigation was blocked (a managed user's filter, for instance).
  PAGE_TRANSITION_BLOCKED = 0x00800000,
  // Back or forward in the session history.
  PAGE_TRANSITION_FORWARD_BACK = 0x01000000,
  // Started from the address bar.
  PAGE_TRANSITION_FROM_ADDRESS_BAR = 0x02000000,
  // The user's home page.
  PAGE_TRANSITION_HOME_PAGE = 0x04000000,
  // Started by an external application or an API.
  PAGE_TRANSITION_FROM_API = 0x08000000,
  // The first and the last navigation of a redirect chain.
  PAGE_TRANSITION_CHAIN_START = 0x10000000,
  PAGE_TRANSITION_CHAIN_END = 0x20000000,
  // A redirect made by the page's script or a refresh header, and one made by
  // the server.
  PAGE_TRANSITION_CLIENT_REDIRECT = 0x40000000,
  PAGE_TRANSITION_SERVER_REDIRECT = static_cast<int32_t>(0x80000000),
  PAGE_TRANSITION_IS_REDIRECT_MASK = static_cast<int32_t>(0xC0000000),
  PAGE_TRANSITION_QUALIFIER_MASK = static_cast<int32_t>(0xFFFFFF00),
};

// True when the core types (the low byte) of the two are equal; qualifiers are
// ignored.
bool PageTransitionCoreTypeIs(PageTransition lhs, PageTransition rhs);

// True when the two are equal, qualifiers included.
bool PageTransitionTypeIncludingQualifiersIs(PageTransition lhs,
                                             PageTransition rhs);

// The core type alone.
PageTransition PageTransitionStripQualifier(PageTransition type);

// The qualifier bits alone.
PageTransition PageTransitionGetQualifier(PageTransition type);

// True when the core type of `type` is a known one.
bool PageTransitionIsValidType(int32_t type);

// `type` as a transition; a value whose core type is unknown reads as
// PAGE_TRANSITION_LINK with its qualifiers kept, as the platform does with
// values from elsewhere.
PageTransition PageTransitionFromInt(int32_t type);

// False for the two subframe core types.
bool PageTransitionIsMainFrame(PageTransition type);

// True when a redirect qualifier is set.
bool PageTransitionIsRedirect(PageTransition type);

// The core type's name ("link", "typed", "auto_bookmark", ...).
const char* PageTransitionGetCoreTransitionString(PageTransition type);

// Transitions are compared through the functions above.
bool operator==(PageTransition, PageTransition) = delete;
bool operator!=(PageTransition, PageTransition) = delete;

}  // namespace ui

#endif  // UI_BASE_PAGE_TRANSITION_TYPES_H_

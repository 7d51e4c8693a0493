/*
 * Defines the button's defaulted constructor and destructor outside the header.
 */
#include "chrome/browser/ui/views/toolbar/app_menu_button.h"

AppMenuButton::AppMenuButton() = default;
AppMenuButton::~AppMenuButton() = default;

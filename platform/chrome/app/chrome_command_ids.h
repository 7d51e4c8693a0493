// Mirrors the platform's chrome_command_ids.h: the numeric ids of the browser
// commands. Only the commands that the browser window's command controller and
// its gates name are listed; the platform has hundreds more.
#ifndef CHROME_APP_CHROME_COMMAND_IDS_H_
#define CHROME_APP_CHROME_COMMAND_IDS_H_

#define IDC_NEW_WINDOW 34000
#define IDC_NEW_INCOGNITO_WINDOW 34001
#define IDC_VIEW_SOURCE 35002
#define IDC_DEV_TOOLS 40004
#define IDC_DEV_TOOLS_CONSOLE 40005
#define IDC_DEV_TOOLS_DEVICES 40007
#define IDC_DEV_TOOLS_INSPECT 40023
#define IDC_DEV_TOOLS_TOGGLE 40237
#define IDC_DEV_TOOLS_ELEMENTS_PANEL 40253
#define IDC_CONTENT_CONTEXT_OPENLINKOFFTHERECORD 50102

#endif  // CHROME_APP_CHROME_COMMAND_IDS_H_

// A small resource table of the layer tests' own: the layer reads
// ProgramResources, which the program defines elsewhere.
#include "platform/resource.h"

namespace {

const ResourceString Strings[] = {
    {1, u"Hello"},
    {2, u"グリドレット"},
    {3, u""},
};

// File: Open (10), Save > A (11), B (12); Help: About (20).
const ResourceMenuEntry MainMenu[] = {
    {MenuPopup, u"File", 0},  {MenuItem, u"Open", 10}, {MenuPopup, u"Save", 0},
    {MenuItem, u"A", 11},     {MenuItem, u"B", 12},    {MenuEnd, nullptr, 0},
    {MenuEnd, nullptr, 0},    {MenuPopup, u"Help", 0}, {MenuItem, u"About", 20},
    {MenuEnd, nullptr, 0},
};
// A popup that is never closed.
const ResourceMenuEntry BrokenMenu[] = {
    {MenuPopup, u"File", 0},
    {MenuItem, u"Open", 10},
};

const ResourceMenu Menus[] = {
    {300, MainMenu, sizeof(MainMenu) / sizeof(MainMenu[0])},
    {301, BrokenMenu, 2},
};

const ResourceControl WaitControls[] = {
    {2, u"BUTTON", u"Stop", 65, 17, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
};

const ResourceDialog Dialogs[] = {
    {105, 50, 85, 180, 50, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, u"しばらくおまちください",
     9, u"ＭＳ ゴシック", WaitControls, 1},
};

const ResourceIcon Icons[] = {
    {101, {16, 32}, 2, RGB(224, 255, 255), RGB(0, 0, 128)},
    {102, {16, 0}, 1, RGB(255, 255, 255), RGB(0, 0, 0)},
};

}  // namespace

const ResourceTable ProgramResources = {
    Strings, 3, Menus, 2, Dialogs, 1, Icons, 2,
};

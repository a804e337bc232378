// The pictures and names of the keypad's menu keys, shared by the control
// panel's keypad and the advanced mode's column keypads. KEY is a
// KeypadLogic::MenuKey.
#pragma once

#include <wx/bmpbndl.h>

// The picture of KEY in (232, 232, 232) on transparency; NARROW: the column
// keypad's set, without the margin at the left.
wxBitmapBundle MenuKeyPicture(int key, bool narrow);
// The window name of the key in the menu layout ("UP", "DOWN", ...).
const char* MenuKeyName(int key);

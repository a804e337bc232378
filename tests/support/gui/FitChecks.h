// Checks that a window fits the screen it is shown on: which texts their
// controls cut, whether one rectangle lies within another, and a frame brought
// to a given size. For the window tests of every part of the station.
#pragma once

#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

#include <string>
#include <vector>

// Every piece of text under ROOT (ROOT included) that its control cuts, in
// the order of the window tree, each as "CLASS 'text': needs WxH, has WxH".
// Only windows shown on the screen count. Checked:
//  - wxStaticText: its label (every line) with the control's font against its
//    client size; an ellipsizing label by the text it shows;
//  - single-line wxTextCtrl: its value through GetSizeFromTextSize against
//    the control's size;
//  - MyButton: its label (and the picture drawn beside it) against its
//    client size;
//  - MyValueBox: its value through GetSizeFromTextSize against its size;
//  - wxComboBox and wxChoice: the selected text and the drop button;
//  - wxListCtrl in report mode: each visible cell's text against its
//    column's width less the margins the list draws with, and in the first
//    column the check box when the list has check boxes.
std::vector<std::string> ClippedTexts(wxWindow* root);

// Every window under ROOT shown on the screen that does not lie wholly
// within the area its parent shows it in, in the order of the window tree,
// each as "CLASS 'label or name' at X,Y WxH: outside its parent's WxH". The
// area is the parent's client area; a parent that scrolls shows the whole of
// its virtual area (its children can be scrolled to). Top-level windows (a
// dialog, a popup) are not in their parent's area and are left out.
std::vector<std::string> CutOffWindows(wxWindow* root);

// INNER lies wholly within OUTER (edges included).
bool WhollyInside(const wxRect& inner, const wxRect& outer);

// WINDOW's rectangle, borders included, in screen coordinates.
wxRect ScreenRect(const wxWindow* window);
// WINDOW's client area in screen coordinates: where its children are shown.
wxRect ClientScreenRect(const wxWindow* window);

// FRAME no longer maximised and SIZE large: the event loop runs until the
// frame has that size and the windows inside have settled. A size that does
// not take within five seconds fails the running test.
void ResizeFrameTo(wxFrame* frame, wxSize size);

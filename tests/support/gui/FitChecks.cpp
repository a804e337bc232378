#include "FitChecks.h"

#include "AppHarness.h"
#include "MyButton.h"
#include "MyCombo.h"
#include "MyLabel.h"
#include "MyValueBox.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The margins the generic list control (the one wxGTK uses) draws a report
// cell with: the text starts 2 pixels in on GTK and is cut 8 pixels before
// the column's end; a check box takes 5 pixels on both of its sides.
constexpr int kListTextStart = 2;
constexpr int kListCellMargin = 8;
constexpr int kListCheckBoxMargin = 5;
// MyButton draws its picture 25 pixels from its right edge, over the right
// part of a centred label.
constexpr int kButtonPictureInset = 25;

std::string Describe(const char* kind, const wxString& text, const wxSize& needs, const wxSize& has)
{
    wxString shown = text;
    shown.Replace("\n", "\\n");
    return wxString::Format("%s '%s': needs %dx%d, has %dx%d", kind, shown, needs.x, needs.y, has.x, has.y)
        .utf8_string();
}

bool Fits(const wxSize& needs, const wxSize& has)
{
    return needs.x <= has.x && needs.y <= has.y;
}

// TEXT's extent in WINDOW's font, every line of it.
wxSize TextExtent(wxWindow* window, const wxString& text, const wxFont& font = wxNullFont)
{
    wxClientDC dc(window);
    dc.SetFont(font.IsOk() ? font : window->GetFont());
    return dc.GetMultiLineTextExtent(text);
}

void CheckStaticText(wxStaticText* label, std::vector<std::string>& clipped)
{
    wxString text = label->GetLabelText();
    if (text.empty())
        return;
    const wxSize has = label->GetClientSize();
    const long ellipsize = label->GetWindowStyleFlag() & wxST_ELLIPSIZE_MASK;
    if (ellipsize) {
        // What it shows: each line shortened to the width.
        const wxEllipsizeMode mode = (ellipsize & wxST_ELLIPSIZE_START)    ? wxELLIPSIZE_START
                                     : (ellipsize & wxST_ELLIPSIZE_MIDDLE) ? wxELLIPSIZE_MIDDLE
                                                                           : wxELLIPSIZE_END;
        wxClientDC dc(label);
        dc.SetFont(label->GetFont());
        wxString shown;
        wxStringTokenizer lines(text, "\n", wxTOKEN_RET_EMPTY_ALL);
        while (lines.HasMoreTokens()) {
            if (!shown.empty())
                shown += "\n";
            shown += wxControl::Ellipsize(lines.GetNextToken(), dc, mode, has.x);
        }
        text = shown;
    }
    const wxSize needs = TextExtent(label, text);
    if (!Fits(needs, has))
        clipped.push_back(Describe("wxStaticText", text, needs, has));
}

void CheckLabel(MyLabel* label, std::vector<std::string>& clipped)
{
    const wxString text = label->GetLabelText();
    if (text.empty())
        return;
    const wxSize needs = TextExtent(label, text);
    const wxSize has = label->GetClientSize();
    if (!Fits(needs, has))
        clipped.push_back(Describe("MyLabel", text, needs, has));
}

void CheckTextCtrl(wxTextCtrl* box, std::vector<std::string>& clipped)
{
    if (box->IsMultiLine())
        return; // it scrolls its lines
    const wxString value = box->GetValue();
    if (value.empty())
        return;
    const wxSize text = TextExtent(box, value);
    const wxSize needs = box->GetSizeFromTextSize(text.x, text.y);
    const wxSize has = box->GetSize();
    if (!Fits(needs, has))
        clipped.push_back(Describe("wxTextCtrl", value, needs, has));
}

void CheckValueBox(MyValueBox* box, std::vector<std::string>& clipped)
{
    const wxString value = box->GetValue();
    if (value.empty())
        return;
    const wxSize needs = box->GetSizeFromTextSize(TextExtent(box, value));
    const wxSize has = box->GetSize();
    if (!Fits(needs, has))
        clipped.push_back(Describe("MyValueBox", value, needs, has));
}

void CheckButton(MyButton* button, std::vector<std::string>& clipped)
{
    const wxString label = button->GetLabelText();
    if (label.empty())
        return; // a key picture or nothing
    wxSize needs = TextExtent(button, label);
    // A centred label keeps clear of the picture on both sides.
    if (button->GetPicture().IsOk())
        needs.x += 2 * kButtonPictureInset;
    const wxSize has = button->GetClientSize();
    if (!Fits(needs, has))
        clipped.push_back(Describe("MyButton", label, needs, has));
}

// A combo box or choice: its text beside the drop button.
void CheckChoice(wxControl* control, const char* kind, const wxString& text, std::vector<std::string>& clipped)
{
    if (text.empty())
        return;
    const wxSize extent = TextExtent(control, text);
    // The width the toolkit gives the drop button and the frame around the
    // text; the height of the text alone (the panels draw flat combos).
    const wxSize needs(control->GetSizeFromTextSize(extent.x).x, extent.y);
    const wxSize has = control->GetSize();
    if (!Fits(needs, has))
        clipped.push_back(Describe(kind, text, needs, has));
}

void CheckList(wxListCtrl* list, std::vector<std::string>& clipped)
{
    if (!list->InReportView() || list->GetItemCount() == 0)
        return;
    const long first = std::max(0L, list->GetTopItem());
    const long last = std::min<long>(list->GetItemCount(), first + list->GetCountPerPage() + 1);
    const int columns = list->GetColumnCount();
    const wxSize checkBox = list->HasCheckBoxes()
                                ? wxRendererNative::Get().GetCheckBoxSize(list) + wxSize(2 * kListCheckBoxMargin, 0)
                                : wxSize();
    for (long item = first; item < last; item++) {
        wxRect row;
        list->GetItemRect(item, row);
        wxFont font = list->GetItemFont(item);
        if (!font.IsOk())
            font = list->GetFont();
        for (int col = 0; col < columns; col++) {
            wxString text = list->GetItemText(item, col);
            text.Replace("\n", " "); // the list shows a cell in one line
            const bool box = col == 0 && list->HasCheckBoxes();
            if (text.empty() && !box)
                continue;
            const wxSize extent = text.empty() ? wxSize() : TextExtent(list, text, font);
            wxSize needs(extent.x + kListCellMargin, extent.y);
            if (box) {
                needs.x += kListTextStart + checkBox.x;
                needs.y = std::max(needs.y, checkBox.y);
                text = "[check box] " + text;
            }
            const wxSize has(list->GetColumnWidth(col), row.height);
            if (!Fits(needs, has))
                clipped.push_back(Describe("wxListCtrl", text, needs, has));
        }
    }
}

void Walk(wxWindow* window, std::vector<std::string>& clipped)
{
    if (!window->IsShownOnScreen())
        return;
    if (auto* label = dynamic_cast<wxStaticText*>(window))
        CheckStaticText(label, clipped);
    else if (auto* drawn = dynamic_cast<MyLabel*>(window))
        CheckLabel(drawn, clipped);
    else if (auto* box = dynamic_cast<wxTextCtrl*>(window))
        CheckTextCtrl(box, clipped);
    else if (auto* button = dynamic_cast<MyButton*>(window))
        CheckButton(button, clipped);
    else if (auto* value = dynamic_cast<MyValueBox*>(window))
        CheckValueBox(value, clipped);
    else if (auto* combo = dynamic_cast<MyCombo*>(window))
        CheckChoice(combo, "MyCombo", combo->GetValue(), clipped);
    else if (auto* combo = dynamic_cast<wxComboBox*>(window))
        CheckChoice(combo, "wxComboBox", combo->GetValue(), clipped);
    else if (auto* choice = dynamic_cast<wxChoice*>(window))
        CheckChoice(choice, "wxChoice", choice->GetStringSelection(), clipped);
    else if (auto* list = dynamic_cast<wxListCtrl*>(window))
        CheckList(list, clipped);
    for (wxWindow* child : window->GetChildren())
        Walk(child, clipped);
}

void WalkParts(wxWindow* parent, std::vector<std::string>& cut)
{
    if (!parent->IsShownOnScreen())
        return;
    // Where the children are shown, in the parent's unscrolled coordinates.
    const auto* scrolled = dynamic_cast<const wxScrollHelperBase*>(parent);
    const wxRect area(wxPoint(0, 0), scrolled ? parent->GetVirtualSize() : parent->GetClientSize());
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen())
            continue;
        wxRect rect = child->GetRect();
        if (scrolled)
            rect.SetPosition(scrolled->CalcUnscrolledPosition(rect.GetPosition()));
        if (!WhollyInside(rect, area)) {
            wxString name = child->GetLabel();
            if (name.empty())
                name = child->GetName();
            cut.push_back(wxString::Format("%s '%s' at %d,%d %dx%d: outside its parent's %dx%d",
                                           child->GetClassInfo()->GetClassName(), name, rect.x, rect.y, rect.width,
                                           rect.height, area.width, area.height)
                              .utf8_string());
        }
        WalkParts(child, cut);
    }
}

// Where every window under WINDOW is on the screen now.
void Placement(const wxWindow* window, std::vector<wxRect>& rects)
{
    rects.push_back(window->IsShownOnScreen() ? ScreenRect(window) : wxRect());
    for (const wxWindow* child : window->GetChildren())
        Placement(child, rects);
}

} // namespace

std::vector<std::string> ClippedTexts(wxWindow* root)
{
    std::vector<std::string> clipped;
    if (root)
        Walk(root, clipped);
    return clipped;
}

std::vector<std::string> CutOffWindows(wxWindow* root)
{
    std::vector<std::string> cut;
    if (root)
        WalkParts(root, cut);
    return cut;
}

bool WhollyInside(const wxRect& inner, const wxRect& outer)
{
    return outer.Contains(inner);
}

wxRect ScreenRect(const wxWindow* window)
{
    return wxRect(window->GetScreenPosition(), window->GetSize());
}

wxRect ClientScreenRect(const wxWindow* window)
{
    return wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
}

void ResizeFrameTo(wxFrame* frame, wxSize size)
{
    ASSERT_NE(frame, nullptr);
    // Without a window manager the toolkit may go on calling the frame
    // maximised (it only ever asked the manager to restore it): the size is
    // what counts.
    frame->Maximize(false);
    frame->SetSize(size);
    // The toolkit sizes the frame and then its windows; it has settled when
    // nothing moved for a while.
    std::vector<wxRect> before;
    int still = 0;
    wxStopWatch watch;
    const bool settled = RunLoopUntil(
        [&] {
            if (frame->GetSize() != size) {
                frame->SetSize(size);
                still = 0;
                return false;
            }
            std::vector<wxRect> now;
            Placement(frame, now);
            still = now == before ? still + 1 : 0;
            before = std::move(now);
            return still >= 10 && watch.Time() >= 100;
        },
        5000);
    EXPECT_TRUE(settled) << "the frame did not take the size " << size.x << "x" << size.y << ": it is "
                         << frame->GetSize().x << "x" << frame->GetSize().y;
}

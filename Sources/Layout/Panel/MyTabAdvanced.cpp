#include "MyTabAdvanced.h"

#include "PanelLook.h"

MyTabAdvanced::MyTabAdvanced(wxWindow* parent, bool scrollbars, int offset, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style)
    : MyControlTabBase(parent, ControlPage::Advanced, offset, id, pos, size, style)
{
    Look look;
    look.font1 = MakePanelFont(11, wxFONTWEIGHT_NORMAL, "Arial New");
    // Built at idle time, or when first shown.
    InitLater(look, scrollbars);
}

wxFont MyTabAdvanced::RowLabelFont(const ControlRow& row, const Look& look) const
{
    // The two long labels in a smaller face.
    if (row.key == ControlKey::ChromaSuppress || row.key == ControlKey::PowerUpAction) {
        wxFont small = look.font1;
        small.SetPixelSize(wxSize(6, 10));
        return small;
    }
    return look.font1;
}

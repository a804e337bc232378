#include "MyCombo.h"

#ifdef __WXGTK__
#include <glib-object.h>

namespace {

// GTK's combo box steps its choice on the wheel over its arrow button, an area
// the toolkit's wheel event never covers: the combo itself swallows it there.
gboolean SwallowScroll(gpointer /*widget*/, gpointer /*event*/, gpointer /*data*/)
{
    return TRUE;
}

} // namespace
#endif

MyCombo::MyCombo(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size,
                 const wxArrayString& choices, long style, const wxValidator& validator, const wxString& name)
    : wxComboBox(parent, id, value, pos, size, choices, style, validator, name), m_pParent(parent)
{
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Refresh(); // with the next paint: a layout resizes many combos at once
        event.Skip();
    });
    Bind(wxEVT_PAINT, [](wxPaintEvent& event) { event.Skip(); }); // the native painting
    Bind(wxEVT_MOUSEWHEEL, [](wxMouseEvent&) {});                 // consumed: nothing happens
#ifdef __WXGTK__
    g_signal_connect(GetHandle(), "scroll-event", G_CALLBACK(SwallowScroll), nullptr);
#endif
}

/*
 * Places a line of text in a rectangle and keeps its rendered picture, so that later paints with
 * the same text, font and colour just copy it. The font comes from the control but the colour from
 * the DC, so callers set the text colour first. Each control keeps one line: drawing another text
 * replaces it.
 */
#include "MyDrawnControl.h"

#include <wx/graphics.h>

#include <cairo.h>

namespace {

// Room around a text's picture for ink beyond its extent (overhanging glyphs).
constexpr int kTextMargin = 3;

} // namespace

// Releases the surface only; the text, font and extent stay valid for placing the line.
void MyDrawnControl::TextPicture::Drop()
{
    if (picture)
        cairo_surface_destroy(static_cast<cairo_surface_t*>(picture));
    picture = nullptr;
}

void MyDrawnControl::DrawLine(wxDC& dc, const wxString& text, const wxRect& rect, int align)
{
    dc.SetFont(GetFont());
    if (text.find('\n') != wxString::npos) {
        dc.DrawLabel(text, rect, align | wxALIGN_CENTRE_VERTICAL);
        return;
    }
    // The cairo context of the GTK 3 build; on a scaled screen the text is drawn as it is, sharp.
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    cairo_t* target = gc && GetContentScaleFactor() == 1.0 ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    const wxColour colour = dc.GetTextForeground();
    // The last test makes the picture when the line was measured earlier without one, and tries
    // again after a failed surface.
    if (text != m_line.text || !dc.GetFont().IsSameAs(m_line.font) || colour != m_line.colour ||
        m_line.extent == wxDefaultSize || (target && !m_line.picture)) {
        m_line.text = text;
        m_line.font = dc.GetFont();
        m_line.colour = colour;
        m_line.extent = dc.GetTextExtent(text);
        m_line.Drop();
        if (target && !text.empty()) {
            // A surface like the window's, so that the text is laid out and
            // smoothed as it would be there.
            cairo_surface_t* surface =
                cairo_surface_create_similar(cairo_get_target(target), CAIRO_CONTENT_COLOR_ALPHA,
                                             m_line.extent.x + 2 * kTextMargin, m_line.extent.y + 2 * kTextMargin);
            cairo_t* cr = cairo_create(surface);
            if (wxGraphicsContext* text_gc =
                    wxGraphicsRenderer::GetDefaultRenderer()->CreateContextFromNativeContext(cr)) {
                text_gc->SetFont(m_line.font, colour);
                text_gc->DrawText(text, kTextMargin, kTextMargin);
                // Deleted before cr, the context it draws through.
                delete text_gc;
            }
            cairo_destroy(cr);
            if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
                m_line.picture = surface;
            else
                cairo_surface_destroy(surface);
        }
    }
    const wxSize extent = m_line.extent;
    // GetRight is the last pixel inside, hence the 1 added when centring: a text 40 wide in 0 to
    // 99 starts at 30.
    const int x = align & wxALIGN_RIGHT               ? rect.GetRight() - extent.x
                  : align & wxALIGN_CENTRE_HORIZONTAL ? (rect.GetLeft() + rect.GetRight() + 1 - extent.x) / 2
                                                      : rect.GetLeft();
    const int y = (rect.GetTop() + rect.GetBottom() + 1 - extent.y) / 2;
    if (!target || !m_line.picture) {
        dc.DrawText(text, x, y);
        return;
    }
    cairo_save(target);
    // Shifted back by the margin, so the text itself starts at (x, y).
    cairo_set_source_surface(target, static_cast<cairo_surface_t*>(m_line.picture), x - kTextMargin, y - kTextMargin);
    cairo_paint(target);
    cairo_restore(target);
}

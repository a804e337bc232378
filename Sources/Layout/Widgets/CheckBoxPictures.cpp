#include "CheckBoxPictures.h"

#include "PanelLook.h"

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/renderer.h>
#include <wx/window.h>

#ifdef __WXGTK__
#include <gdk-pixbuf/gdk-pixbuf.h>
#endif

#include <map>
#include <tuple>

namespace {

class CheckBoxPictures : public wxDelegateRendererNative {
public:
    // The toolkit's own renderer draws the pictures (the base class would
    // otherwise take wx's generic one).
    CheckBoxPictures() : wxDelegateRendererNative(wxRendererNative::GetDefault()) {}

    void DrawCheckBox(wxWindow* win, wxDC& dc, const wxRect& rect, int flags) override
    {
        wxGraphicsContext* gc = dc.GetGraphicsContext();
        // A scaled screen or a device of its own: the theme draws as before.
        if (!gc || rect.IsEmpty() || (win && win->GetContentScaleFactor() != 1.0)) {
            wxDelegateRendererNative::DrawCheckBox(win, dc, rect, flags);
            return;
        }
        // The theme draws a little beyond the box (its shadow): the picture has room around it.
        const wxRect room = wxRect(rect).Inflate(kMargin);
        wxGraphicsBitmap& picture = m_pictures[std::make_tuple(flags, rect.width, rect.height)];
        if (picture.IsNull())
            picture = ClearPicture(room.GetSize(), [&](wxDC& drawn) {
                wxDelegateRendererNative::DrawCheckBox(win, drawn, wxRect(wxPoint(kMargin, kMargin), rect.GetSize()),
                                                       flags);
            });
        gc->DrawBitmap(picture, room.x, room.y, room.width, room.height);
    }

private:
    static constexpr int kMargin = 2;
    std::map<std::tuple<int, int, int>, wxGraphicsBitmap> m_pictures;
};

} // namespace

void UseCheckBoxPictures()
{
    static bool used = false;
    if (used)
        return;
    used = true;
    delete wxRendererNative::Set(new CheckBoxPictures);
}

std::thread LoadIconDecoderInBackground()
{
#ifdef __WXGTK__
    return std::thread([] {
        // A one-pixel drawing decoded through the picture library loads the
        // decoder as the toolkit's icons would (the library serialises its
        // loading of decoders).
        static const char kDrawing[] = "<svg xmlns='http://www.w3.org/2000/svg' width='1' height='1'/>";
        GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("svg", nullptr);
        if (!loader)
            return; // no vector decoder installed: nothing to load
        gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(kDrawing), sizeof kDrawing - 1, nullptr);
        gdk_pixbuf_loader_close(loader, nullptr);
        g_object_unref(loader);
    });
#else
    return {};
#endif
}

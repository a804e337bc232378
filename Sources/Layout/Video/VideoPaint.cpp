/*
 * Draws a camera's picture and the steering overlay into a graphics context, and copies a picture
 * into a bitmap. PaintPicture covers the whole window, so PaintOverlay has to come after it to
 * blend its translucent shapes over the picture. PictureToBitmap makes a copy that does not depend
 * on the picture's pixels afterwards.
 */
#include "VideoPaint.h"

#include <wx/brush.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/pen.h>

#include <cairo.h>

void PaintPicture(wxGraphicsContext& gc, const video::Picture* picture, const video::Rect& rect, const wxSize& window)
{
    // The cast holds only where wxGraphicsContext is built on cairo, as it is on GTK.
    cairo_t* cr = static_cast<cairo_t*>(gc.GetNativeContext());
    if (!cr)
        return;
    const bool draw = picture && picture->width > 0 && picture->height > 0 && rect.width > 0 && rect.height > 0;
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // With the even-odd rule the area inside both rectangles is left out, so only the bars turn
    // black. In an 800 x 600 window, a picture of 800 x 450 at y 75 leaves bars of 75 above and
    // below. Without a picture the whole window is filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, window.x, window.y);
    if (draw)
        cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_fill(cr);
    if (draw) {
        // The surface only wraps the picture's pixels: nothing is copied here.
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(const_cast<unsigned char*>(picture->pixels.data()), CAIRO_FORMAT_RGB24,
                                                picture->width, picture->height, picture->stride);
        cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
        cairo_clip(cr);
        cairo_translate(cr, rect.x, rect.y);
        // Scaling follows the translation, so the offset stays in window pixels. A picture 1280
        // wide in a rectangle 640 wide gets the factor 0.5.
        if (picture->width != rect.width || picture->height != rect.height)
            cairo_scale(cr, (double)rect.width / picture->width, (double)rect.height / picture->height);
        cairo_set_source_surface(cr, surface, 0, 0);
        // SOURCE replaces what is there instead of blending; the clip above keeps it off the bars.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        // This drops only our reference; the context keeps its own until cairo_restore, so the
        // picture's pixels have to last until then.
        cairo_surface_destroy(surface);
    }
    cairo_restore(cr);
}

void PaintOverlay(wxGraphicsContext& gc, const video::PtzPad& pad)
{
    const video::OverlayGeometry& g = pad.Geometry();
    if (g.R <= 0)
        return;
    const wxBrush glass(wxColour(255, 255, 255, 64));
    const wxPen knobPen(wxColour(0, 0, 255, 128), 4);
    gc.SetBrush(glass);
    // Over the pad only the knob and its ring are drawn, without the bars. The knob is g.R across:
    // with R 80 and its centre at 200 it spans 160 to 240.
    if (pad.PadHovered()) {
        gc.SetPen(knobPen);
        gc.DrawEllipse(pad.KnobX() - g.R / 2.0, pad.KnobY() - g.R / 2.0, g.R, g.R);
        gc.SetBrush(*wxTRANSPARENT_BRUSH);
        gc.SetPen(wxPen(wxColour(255, 255, 255, 148), 6));
        gc.DrawEllipse(g.cx - g.R, g.cy - g.R, 2 * g.R, 2 * g.R);
        return;
    }
    gc.SetPen(*wxTRANSPARENT_PEN);
    const video::Rect& z = g.zoomBar;
    const video::Rect& f = g.focusBar;
    // A radius of half the bar's thickness gives round ends: the width for the zoom bar, the
    // height for the focus bar.
    gc.DrawRoundedRectangle(z.x, z.y, z.width, z.height, z.width / 2.0);
    gc.DrawRoundedRectangle(f.x, f.y, f.width, f.height, f.height / 2.0);
    if (pad.ZoomHovered()) {
        gc.SetPen(knobPen);
        gc.DrawEllipse(pad.ZoomKnobX() - g.rz / 2.0, pad.ZoomKnobY() - g.rz / 2.0, g.rz, g.rz);
    } else if (pad.FocusHovered()) {
        gc.SetPen(knobPen);
        gc.DrawEllipse(pad.FocusKnobX() - g.rf / 2.0, pad.FocusKnobY() - g.rf / 2.0, g.rf, g.rf);
        const wxFont font(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial Narrow");
        gc.SetFont(font, *wxYELLOW);
        gc.DrawText(wxString::Format("%2.2f", pad.FocusValue()), f.x, f.y + f.height + 4);
        gc.SetFont(font, *wxRED);
        gc.DrawText("N", f.x - 36, f.y);
        gc.DrawText("F", f.x + f.width + 24, f.y);
    }
}

wxBitmap PictureToBitmap(const video::Picture* picture)
{
    if (!picture || picture->width <= 0 || picture->height <= 0)
        return wxBitmap();
    // False skips clearing the image, since the loop writes every pixel.
    wxImage image(picture->width, picture->height, false);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < picture->height; y++) {
        // Rows are found by the stride, which may be larger than width * 4; the cast keeps the
        // product from overflowing an int.
        const uint8_t* row = picture->pixels.data() + (size_t)y * picture->stride;
        for (int x = 0; x < picture->width; x++, rgb += 3) {
            // The pixels lie as blue, green, red and an unused byte, while wxImage wants red,
            // green, blue.
            rgb[0] = row[x * 4 + 2];
            rgb[1] = row[x * 4 + 1];
            rgb[2] = row[x * 4];
        }
    }
    return wxBitmap(image);
}

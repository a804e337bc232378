// Drawing shared by the tile, the full view and the snapshot: the picture 1:1
// at its rectangle with black bars around it, the on-screen pad and bars over
// it, and a picture as a bitmap.
#pragma once

#include "PictureExchange.h"
#include "PtzPad.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/graphics.h>

// Paints the window (WINDOW) black except RECT, and PICTURE into RECT: 1:1
// when their sizes agree (each new picture is made at the size of its
// rectangle), scaled only for a picture made before the window was resized.
void PaintPicture(wxGraphicsContext& gc, const video::Picture* picture, const video::Rect& rect, const wxSize& window);

// The pad, zoom bar and focus bar of PAD, as they look while the mouse is over the picture.
void PaintOverlay(wxGraphicsContext& gc, const video::PtzPad& pad);

// A copy of PICTURE as a bitmap (an invalid bitmap for none).
wxBitmap PictureToBitmap(const video::Picture* picture);

// MyLabel's drawing (its alignment and colours) and the report lists' check
// boxes drawn from kept pictures, in a real event loop.
#include "WidgetHarness.h"

#include "CheckBoxPictures.h"
#include "MyLabel.h"

#include <wx/listctrl.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

const wxColour kPanel(36, 36, 36);

// The first and last columns of IMAGE with a pixel unlike BACKGROUND (-1, -1: none).
std::pair<int, int> InkColumns(const wxImage& image, const wxColour& background)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.GetWidth(); x++)
        for (int y = 0; y < image.GetHeight(); y++)
            if (PixelAt(image, x, y) != background) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// Whether the process has a shared object loaded whose file name contains PART.
bool Loaded(const char* part)
{
    return dl_iterate_phdr(
               [](dl_phdr_info* info, size_t, void* wanted) {
                   return info->dlpi_name && strstr(info->dlpi_name, static_cast<const char*>(wanted)) ? 1 : 0;
               },
               const_cast<char*>(part)) != 0;
}

// Whether the picture library knows a vector format (without loading its decoder).
bool VectorDecoderInstalled()
{
    GSList* formats = gdk_pixbuf_get_formats();
    bool svg = false;
    for (GSList* format = formats; format; format = format->next) {
        gchar* name = gdk_pixbuf_format_get_name(static_cast<GdkPixbufFormat*>(format->data));
        svg = svg || strcmp(name, "svg") == 0;
        g_free(name);
    }
    g_slist_free(formats);
    return svg;
}

} // namespace

TEST_F(WidgetTest, ALabelDrawsItsTextWhereItIsAlignedInItsColourAlsoWhenDisabled)
{
    m_panel->SetBackgroundColour(kPanel);
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    const struct {
        long style;
        bool ownColour, enabled;
        bool flushLeft, flushRight; // the text starts at the left edge, ends at the right one
        wxColour ink;
    } cases[] = {
        {0, true, true, true, false, *wxRED},
        {wxALIGN_RIGHT, true, true, false, true, *wxRED},
        {wxALIGN_CENTRE_HORIZONTAL, true, true, false, false, *wxRED},
        {0, true, false, true, false, *wxRED}, // its own colour holds when disabled
        {0, false, false, true, false, grey},  // the theme's disabled text otherwise
    };
    for (const auto& c : cases) {
        auto* label = new MyLabel(m_panel, wxID_ANY, "WB MODE", wxDefaultPosition, wxSize(200, -1), c.style);
        if (c.ownColour)
            label->SetForegroundColour(*wxRED);
        label->Enable(c.enabled);
        const wxImage picture = Picture(label);
        EXPECT_EQ(PixelAt(picture, 0, 0), kPanel) << "the parent's background";
        const auto [first, last] = InkColumns(picture, kPanel);
        const int width = label->GetTextExtent("WB MODE").x;
        ASSERT_GE(first, 0) << c.style;
        EXPECT_EQ(first <= 2, c.flushLeft) << c.style << " " << first;
        EXPECT_EQ(last >= 197, c.flushRight) << c.style << " " << last;
        if (c.style == wxALIGN_CENTRE_HORIZONTAL) {
            EXPECT_NEAR((first + last) / 2, 100, 3) << first << " " << last;
        }
        EXPECT_LE(last - first, width);
        const wxColour ink = Ink(picture, kPanel);
        EXPECT_LE(std::abs(ink.Red() - c.ink.Red()) + std::abs(ink.Green() - c.ink.Green()) +
                      std::abs(ink.Blue() - c.ink.Blue()),
                  24)
            << c.style << " " << c.enabled;
        label->Destroy();
    }
    // A new colour or text is drawn anew, not the picture of the last one.
    auto* label = new MyLabel(m_panel, wxID_ANY, "IRIS", wxDefaultPosition, wxSize(200, -1));
    label->SetForegroundColour(*wxRED);
    EXPECT_EQ(Ink(Picture(label), kPanel), *wxRED);
    label->SetForegroundColour(*wxGREEN);
    EXPECT_EQ(Ink(Picture(label), kPanel), *wxGREEN);
    const int iris = InkColumns(Picture(label), kPanel).second;
    label->SetLabel("IRIS AND MORE");
    EXPECT_GT(InkColumns(Picture(label), kPanel).second, iris + 20);
    label->Destroy();
}

TEST_F(WidgetTest, CheckBoxesAreTheToolkitsDrawingKeptForEachState)
{
    auto* list = new wxListCtrl(m_panel, wxID_ANY, wxDefaultPosition, wxSize(200, 100), wxLC_REPORT);
    UseCheckBoxPictures();
    const wxSize box = wxRendererNative::Get().GetCheckBoxSize(list);
    ASSERT_GT(box.x, 0);
    auto draw = [&](wxRendererNative& renderer, int flags) {
        wxBitmap bitmap(box.x + 6, box.y + 6, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            renderer.DrawCheckBox(list, dc, wxRect(wxPoint(3, 3), box), flags);
        }
        return bitmap.ConvertToImage();
    };
    // The largest difference of a channel between two pictures of the same size.
    auto differ = [](const wxImage& a, const wxImage& b) {
        int most = 0;
        for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; i++)
            most = std::max(most, std::abs(int(a.GetData()[i]) - int(b.GetData()[i])));
        return most;
    };
    wxImage pictures[2];
    for (int checked = 0; checked < 2; checked++) {
        const int flags = checked ? int(wxCONTROL_CHECKED) : 0;
        const wxImage toolkit = draw(wxRendererNative::GetDefault(), flags);
        const wxImage first = draw(wxRendererNative::Get(), flags);
        const wxImage kept = draw(wxRendererNative::Get(), flags);
        EXPECT_LE(differ(toolkit, first), 2) << "as the toolkit draws it, checked " << checked;
        EXPECT_EQ(differ(first, kept), 0) << "the kept picture, checked " << checked;
        pictures[checked] = first;
    }
    EXPECT_GT(differ(pictures[0], pictures[1]), 64) << "a checked box is not an empty one";
}

TEST_F(WidgetTest, TheIconDecoderIsLoadedOnAThreadOfItsOwn)
{
    if (!VectorDecoderInstalled())
        GTEST_SKIP() << "the picture library has no vector decoder here";
    ASSERT_FALSE(Loaded("pixbufloader-svg")) << "loaded before the test";
    std::thread load = LoadIconDecoderInBackground();
    ASSERT_TRUE(load.joinable());
    load.join();
    EXPECT_TRUE(Loaded("pixbufloader-svg"));
}

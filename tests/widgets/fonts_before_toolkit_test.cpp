// The private fonts loaded before the toolkit starts, as the station's main()
// does: the toolkit's text layout then finds each face with its weights, and
// loading them through the toolkit afterwards has nothing left to do. The
// loading happens in main(), before wxWidgets starts; the test checks what
// the started toolkit sees.
#include "PanelLook.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/fontenum.h>

#include <stdlib.h>

namespace {

bool g_started = false;
int g_loaded = -1;
int g_loadedAgain = -1;

int TextWidth(const wxFont& font)
{
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    dc.SetFont(font);
    return dc.GetTextExtent("TAVLIN Manager 0123456789 WB GAIN").x;
}

TEST(FontsBeforeTheToolkit, TheToolkitFindsEveryFaceAndWeight)
{
    if (!g_started)
        GTEST_SKIP() << "no X display";
    EXPECT_EQ(g_loaded, 4); // Regular, Medium, SemiBold, Bold
    EXPECT_EQ(g_loadedAgain, 0) << "loaded once";
    EXPECT_TRUE(wxFontEnumerator::IsValidFacename("Montserrat"));
    EXPECT_EQ(PanelFaceName("Montserrat SemiBold"), "Montserrat");
    EXPECT_EQ(LoadPanelFonts(), 0) << "the toolkit has nothing left to load";

    const wxFont regular = MakePanelFont(20, wxFONTWEIGHT_NORMAL, "Montserrat");
    const wxFont semiBold = MakePanelFont(20, wxFONTWEIGHT_NORMAL, "Montserrat SemiBold");
    const wxFont bold = MakePanelFont(20, wxFONTWEIGHT_BOLD, "Montserrat");
    EXPECT_EQ(regular.GetFaceName(), "Montserrat");
    EXPECT_EQ(semiBold.GetNumericWeight(), 600);
    // Each weight is drawn from its own file: a face the system made up from
    // another would draw two of them alike.
    EXPECT_GT(TextWidth(semiBold), TextWidth(regular));
    EXPECT_GT(TextWidth(bold), TextWidth(semiBold));
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const char* display = getenv("DISPLAY");
    if (::testing::GTEST_FLAG(list_tests) || !display || !*display)
        return RUN_ALL_TESTS();
    unsetenv(kPanelFontDirVariable); // the fonts beside the binaries
    g_loaded = LoadPanelFontsBeforeToolkit();
    g_loadedAgain = LoadPanelFontsBeforeToolkit();
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    wxApp::SetInstance(new wxApp);
    g_started = wxEntryStart(wxArgc, wxArgv);
    const int result = RUN_ALL_TESTS();
    if (g_started)
        wxEntryCleanup();
    return result;
}

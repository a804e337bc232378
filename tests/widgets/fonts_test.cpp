// The panel fonts: the private Montserrat files found beside the binaries or
// through the override variable, their absence and broken files, the Arial
// faces, and the application loading them at start-up. Every test runs in a
// process of its own: a loaded font stays loaded.
#include "WidgetHarness.h"

#include "PanelLook.h"

#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/log.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

// Counts what is logged at warning level or above while it lives.
class LogCounter : public wxLog {
public:
    LogCounter() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCounter() override { wxLog::SetActiveTarget(m_previous); }
    int m_problems = 0;

protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning)
            m_problems++;
    }

private:
    wxLog* m_previous;
};

int TextWidth(const wxFont& font)
{
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    dc.SetFont(font);
    return dc.GetTextExtent("TAVLIN Manager 0123456789 WB GAIN").x;
}

std::string TempDir()
{
    char path[] = "/tmp/tavlin-fonts-XXXXXX";
    return mkdtemp(path);
}

class FontTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (IsSkipped())
            return;
        if (wxFontEnumerator::IsValidFacename("Montserrat"))
            GTEST_SKIP() << "Montserrat is installed on this system or already loaded in this process";
    }
};

TEST_F(FontTest, PrivateFontsBesideTheBinariesAreUsed)
{
    ScopedEnv noOverride(kPanelFontDirVariable, nullptr);
    const wxFont asked(wxFontInfo(20).FaceName("Montserrat"));
    const int widthBefore = TextWidth(asked);
    LogCounter log;
    StderrCapture err;

    EXPECT_EQ(LoadPanelFonts(), 4); // Regular, Medium, SemiBold, Bold
    EXPECT_EQ(LoadPanelFonts(), 0) << "loaded once";
    EXPECT_EQ(err.Finish(), "");
    EXPECT_EQ(log.m_problems, 0);

    EXPECT_TRUE(wxFontEnumerator::IsValidFacename("Montserrat"));
    EXPECT_EQ(PanelFaceName("Montserrat"), "Montserrat");
    EXPECT_EQ(PanelFaceName("Montserrat SemiBold"), "Montserrat");
    const wxFont regular = MakePanelFont(20, wxFONTWEIGHT_NORMAL, "Montserrat");
    const wxFont semiBold = MakePanelFont(20, wxFONTWEIGHT_NORMAL, "Montserrat SemiBold");
    const wxFont bold = MakePanelFont(20, wxFONTWEIGHT_BOLD, "Montserrat SemiBold");
    EXPECT_EQ(regular.GetFaceName(), "Montserrat");
    EXPECT_EQ(regular.GetNumericWeight(), 400);
    EXPECT_EQ(semiBold.GetFaceName(), "Montserrat");
    EXPECT_EQ(semiBold.GetNumericWeight(), 600);
    EXPECT_EQ(bold.GetNumericWeight(), 700);
    EXPECT_EQ(regular.GetPointSize(), 20);

    // The same request is drawn with another face than before the files were
    // loaded, and the weights with their own files.
    EXPECT_NE(TextWidth(asked), widthBefore);
    EXPECT_EQ(TextWidth(asked), TextWidth(regular));
    EXPECT_GT(TextWidth(semiBold), TextWidth(regular));
    EXPECT_GT(TextWidth(bold), TextWidth(semiBold));
}

TEST_F(FontTest, MissingFontsFallBackWithoutError)
{
    const std::string empty = TempDir();
    for (const char* dir : {"/nonexistent/tavlin-fonts", empty.c_str()}) {
        SCOPED_TRACE(dir);
        ScopedEnv override(kPanelFontDirVariable, dir);
        LogCounter log;
        StderrCapture err;
        EXPECT_EQ(LoadPanelFonts(), 0);
        EXPECT_EQ(err.Finish(), "");
        EXPECT_EQ(log.m_problems, 0);
    }
    rmdir(empty.c_str());

    struct Case {
        const char* face;
        wxFontWeight weight;
        int numericWeight;
    };
    const Case cases[] = {{"Montserrat", wxFONTWEIGHT_NORMAL, 400},
                          {"Montserrat", wxFONTWEIGHT_BOLD, 700},
                          {"Montserrat SemiBold", wxFONTWEIGHT_NORMAL, 600},
                          {"Montserrat", wxFONTWEIGHT_MEDIUM, 500}};
    for (const Case& c : cases) {
        EXPECT_EQ(PanelFaceName(c.face), "") << c.face;
        const wxFont font = MakePanelFont(11, c.weight, c.face, wxFONTFAMILY_DEFAULT);
        EXPECT_TRUE(font.IsOk()) << c.face;
        EXPECT_EQ(font.GetFamily(), wxFONTFAMILY_SWISS) << c.face;
        EXPECT_EQ(font.GetNumericWeight(), c.numericWeight) << c.face;
        EXPECT_EQ(font.GetPointSize(), 11) << c.face;
    }
}

TEST_F(FontTest, OverrideDirectoryAndBrokenFiles)
{
    const std::string dir = TempDir();
    const std::string broken = dir + "/Broken.ttf";
    std::ofstream(broken) << "not a font at all";
    const std::string copy = dir + "/Montserrat-Bold.ttf";
    {
        char exe[4096];
        const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
        ASSERT_GT(length, 0);
        std::string bin(exe, length);
        bin = bin.substr(0, bin.rfind('/'));
        std::ifstream in(bin + "/fonts/Montserrat-Bold.ttf", std::ios::binary);
        ASSERT_TRUE(in) << "the build copies the fonts beside the binaries";
        std::ofstream(copy, std::ios::binary) << in.rdbuf();
    }

    ScopedEnv override(kPanelFontDirVariable, dir.c_str());
    LogCounter log;
    StderrCapture err;
    EXPECT_EQ(LoadPanelFonts(), 1);
    const std::string said = err.Finish();
    EXPECT_NE(said.find("Cannot load the font file " + broken), std::string::npos) << said;
    EXPECT_EQ(said.find("Montserrat-Bold"), std::string::npos) << said;
    EXPECT_EQ(log.m_problems, 0) << "no error box at start-up";
    EXPECT_EQ(PanelFaceName("Montserrat"), "Montserrat");

    unlink(broken.c_str());
    unlink(copy.c_str());
    rmdir(dir.c_str());
}

TEST_F(FontTest, ArialFacesMapToMetricCompatibleFaces)
{
    ASSERT_TRUE(wxFontEnumerator::IsValidFacename("Liberation Sans")) << "scripts/setup.sh installs it";
    struct Case {
        const char* design;
        const char* installed;
        const char* alternative; // when the real face is installed
    };
    const Case cases[] = {{"Arial", "Liberation Sans", "Arial"},
                          {"Arial New", "Liberation Sans", "Arial"},
                          {"Arial Narrow", "Liberation Sans Narrow", "Arial Narrow"}};
    for (const Case& c : cases) {
        const wxString face = PanelFaceName(c.design);
        EXPECT_TRUE(face == c.installed || face == c.alternative) << c.design << " -> " << face;
        const wxFont font = MakePanelFont(11, wxFONTWEIGHT_NORMAL, c.design);
        EXPECT_EQ(font.GetFaceName(), face) << c.design;
    }
    // Narrow is narrower.
    EXPECT_LT(TextWidth(MakePanelFont(20, wxFONTWEIGHT_BOLD, "Arial Narrow")),
              TextWidth(MakePanelFont(20, wxFONTWEIGHT_BOLD, "Arial")));
}

TEST_F(FontTest, TheApplicationLoadsThemAtStartUp)
{
    ScopedEnv noOverride(kPanelFontDirVariable, nullptr);
    StartApp();
    EXPECT_EQ(PanelFaceName("Montserrat"), "Montserrat");
    EXPECT_EQ(LoadPanelFonts(), 0) << "already loaded by the application";
}

TEST(PanelColours, AreTheDesignColours)
{
    EXPECT_EQ(PanelBackgroundColour(), wxColour(36, 36, 36));
    EXPECT_EQ(PanelLabelColour(), wxColour(220, 220, 220));
    EXPECT_EQ(PanelValueBoxColour(), wxColour(120, 120, 120));
}

} // namespace

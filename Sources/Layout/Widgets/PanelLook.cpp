#include "PanelLook.h"

#include "WidgetLogic.h"

#include <wx/dcgraph.h>
#include <wx/dir.h>
#include <wx/fontenum.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgout.h>

#include <fontconfig/fontconfig.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>

const char* const kPanelFontDirVariable = "TAVLIN_FONT_DIR";

namespace {

std::string ExecutablePath()
{
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

bool IsInstalled(const std::string& face)
{
    return wxFontEnumerator::IsValidFacename(wxString::FromUTF8(face));
}

// The font files loaded so far (the font system keeps them for the life of
// the process), and those found unloadable before the toolkit started (named
// on standard error once).
std::set<wxString>& LoadedFiles()
{
    static std::set<wxString> loaded;
    return loaded;
}

// The private font directory's font files, in order.
wxArrayString PanelFontFiles()
{
    wxArrayString files;
    const wxString dir = wxString::FromUTF8(PrivateFontDir(getenv(kPanelFontDirVariable), ExecutablePath()));
    if (!wxDir::Exists(dir))
        return files;
    wxDir::GetAllFiles(dir, &files, "*.ttf", wxDIR_FILES);
    wxDir::GetAllFiles(dir, &files, "*.otf", wxDIR_FILES);
    files.Sort();
    return files;
}

void ReportUnloadable(const wxString& file)
{
    wxMessageOutputDebug().Printf("Cannot load the font file %s: its face falls back.", file);
}

} // namespace

int LoadPanelFontsBeforeToolkit()
{
    int loaded = 0;
    for (const wxString& file : PanelFontFiles()) {
        if (LoadedFiles().count(file))
            continue;
        // Into the font configuration the toolkit's text layout takes up when it starts.
        const bool ok = FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.utf8_str().data()));
        LoadedFiles().insert(file);
        if (!ok) {
            ReportUnloadable(file);
            continue;
        }
        loaded++;
    }
    return loaded;
}

int LoadPanelFonts()
{
    std::set<wxString>& loadedFiles = LoadedFiles();
    int loaded = 0;
    for (const wxString& file : PanelFontFiles()) {
        if (loadedFiles.count(file))
            continue;
        bool ok = false;
        {
            wxLogNull quiet; // our own line below instead of an error box at start-up
            ok = wxFont::AddPrivateFont(file);
        }
        if (!ok) {
            ReportUnloadable(file);
            continue;
        }
        loadedFiles.insert(file);
        loaded++;
    }
    if (loaded > 0)
        wxFontEnumerator::InvalidateCache(); // face names are checked against the new fonts from now on
    return loaded;
}

wxString PanelFaceName(const wxString& face)
{
    return wxString::FromUTF8(ChoosePanelFace(PanelFaceFor(face.utf8_string()), IsInstalled));
}

wxFont MakePanelFont(int pointSize, wxFontWeight weight, const wxString& face, wxFontFamily family, wxFontStyle style)
{
    const PanelFaceChoice choice = PanelFaceFor(face.utf8_string());
    const wxString installed = wxString::FromUTF8(ChoosePanelFace(choice, IsInstalled));
    wxFontInfo info(pointSize);
    info.Style(style).Weight(std::max(static_cast<int>(weight), choice.minimumWeight));
    if (installed.empty())
        info.Family(wxFONTFAMILY_SWISS); // every face of the design is a sans-serif one
    else
        info.Family(family).FaceName(installed);
    return wxFont(info);
}

const wxVisualAttributes& DrawnControlAttributes()
{
    static const wxVisualAttributes attributes = wxWindow::GetClassDefaultAttributes();
    return attributes;
}

wxGraphicsBitmap ClearPicture(const wxSize& size, const std::function<void(wxDC&)>& draw)
{
    wxImage image(size);
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), size.x * size.y, 0);
    {
        wxGCDC dc(wxGraphicsContext::Create(image)); // writes into the image when it ends
        draw(dc);
    }
    return wxGraphicsRenderer::GetDefaultRenderer()->CreateBitmapFromImage(image);
}

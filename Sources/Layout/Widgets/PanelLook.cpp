#include "PanelLook.h"

#include "WidgetLogic.h"

#include <wx/dir.h>
#include <wx/fontenum.h>
#include <wx/log.h>
#include <wx/msgout.h>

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

} // namespace

int LoadPanelFonts()
{
    static std::set<wxString> loadedFiles; // the font system keeps them for the life of the process
    const wxString dir = wxString::FromUTF8(PrivateFontDir(getenv(kPanelFontDirVariable), ExecutablePath()));
    if (!wxDir::Exists(dir))
        return 0;
    wxArrayString files;
    wxDir::GetAllFiles(dir, &files, "*.ttf", wxDIR_FILES);
    wxDir::GetAllFiles(dir, &files, "*.otf", wxDIR_FILES);
    files.Sort();
    int loaded = 0;
    for (const wxString& file : files) {
        if (loadedFiles.count(file))
            continue;
        bool ok = false;
        {
            wxLogNull quiet; // our own line below instead of an error box at start-up
            ok = wxFont::AddPrivateFont(file);
        }
        if (!ok) {
            wxMessageOutputDebug().Printf("Cannot load the font file %s: its face falls back.", file);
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

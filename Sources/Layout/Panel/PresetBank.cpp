/*
 * Shows a camera's stored presets as a row of pictures with names, and recalls, stores, renames or
 * strips them of their picture on a click or from a menu. Build is the one place entries are made:
 * ShowCamera, Reload, Rename and DeletePicture end there, and it starts again from the preset
 * store. Recalling and storing go to the camera through the session, and the highlight moves only
 * when the camera reports success. Entries are found by memory number, since their windows are
 * replaced at each rebuild.
 */
#include "PresetBank.h"

#include "AppLog.h"
#include "CameraSession.h"
#include "PanelLook.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

namespace {

const wxColour kBackground(36, 36, 36);
const wxColour kEntry(11, 11, 11);
const wxColour kCurrent(190, 190, 190);
const wxColour kText(220, 220, 220);

enum { ID_RENAME = 1, ID_DELETE_PICTURE, ID_STORE_AGAIN };

// The picture of PATH at the bank's size, or a plain one when there is none.
wxBitmap Thumb(const std::string& path, bool& found)
{
    wxImage image;
    // The order matters: an empty path or a missing file stops the chain before LoadFile tries to
    // read it.
    found = !path.empty() && wxFileExists(wxString::FromUTF8(path.c_str())) &&
            image.LoadFile(wxString::FromUTF8(path.c_str())) && image.IsOk();
    if (!found) {
        wxBitmap plain(PresetBank::THUMB_WIDTH, PresetBank::THUMB_HEIGHT, 24);
        wxMemoryDC dc(plain);
        dc.SetBackground(wxBrush(wxColour(60, 60, 60)));
        dc.Clear();
        return plain;
    }
    // Scaled to the fixed size in both directions, so the picture's own proportions are not kept.
    return wxBitmap(image.Scale(PresetBank::THUMB_WIDTH, PresetBank::THUMB_HEIGHT, wxIMAGE_QUALITY_BILINEAR));
}

} // namespace

PresetBank::PresetBank(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, THUMB_HEIGHT + 30), wxHSCROLL, "PresetBank")
{
    SetBackgroundColour(kBackground);
    SetSizer(new wxBoxSizer(wxHORIZONTAL));
    // A vertical step of 0 leaves sideways scrolling only.
    SetScrollRate(10, 0);
    SetMinSize(wxSize(-1, THUMB_HEIGHT + 30));
}

// Showing the same camera again rebuilds the entries but keeps the highlight; another camera
// starts with none, as -1 stands for no memory.
void PresetBank::ShowCamera(const wxString& address)
{
    if (address != m_camera)
        m_current = -1;
    m_camera = address;
    Build();
}

void PresetBank::Reload(const wxString& address)
{
    if (address == m_camera)
        Build();
}

void PresetBank::Build()
{
    Freeze();
    // Clear(true) destroys the entry windows as well, so m_entries, which points to them, is
    // emptied along with it.
    GetSizer()->Clear(true);
    m_entries.clear();
    PresetStore* store = m_pSession ? m_pSession->Presets() : nullptr;
    if (store && !m_camera.empty()) {
        std::string error;
        const std::string address = m_camera.utf8_string();
        for (const StoredPreset& preset : store->Presets(address, &error)) {
            Entry e;
            e.preset = preset;
            e.box = new wxPanel(this, wxID_ANY);
            e.box->SetBackgroundColour(kEntry);
            auto* column = new wxBoxSizer(wxVERTICAL);
            e.picture = new wxStaticBitmap(e.box, wxID_ANY, Thumb(store->PicturePath(address, preset), e.hasPicture));
            e.label = new wxStaticText(e.box, wxID_ANY, wxString::FromUTF8(preset.name.c_str()), wxDefaultPosition,
                                       wxSize(THUMB_WIDTH, -1), wxST_ELLIPSIZE_MIDDLE | wxALIGN_CENTRE_HORIZONTAL);
            e.label->SetForegroundColour(kText);
            e.label->SetToolTip(wxString::FromUTF8(preset.name.c_str()));
            column->Add(e.picture, 0, wxALL, 2);
            column->Add(e.label, 0, wxLEFT | wxRIGHT | wxBOTTOM, 2);
            e.box->SetSizer(column);
            const int memory = preset.number;
            // Mouse events do not travel from a child to its parent, so the box, the picture and
            // the label each need the handlers. They capture the memory number, which stays valid
            // when the entry is replaced.
            for (wxWindow* w : {e.box, static_cast<wxWindow*>(e.picture), static_cast<wxWindow*>(e.label)}) {
                w->Bind(wxEVT_LEFT_UP, [this, memory](wxMouseEvent&) { Recall(memory); });
                w->Bind(wxEVT_RIGHT_UP, [this, memory](wxMouseEvent&) { OnMenu(memory); });
            }
            GetSizer()->Add(e.box, 0, wxALL, 3);
            m_entries.push_back(e);
        }
        // Logged after the loop: whatever presets the store did return are shown even when it
        // reports an error.
        if (!error.empty())
            SendLogMessage(wxString::FromUTF8(error.c_str()));
    }
    ShowMark();
    // The scrolled area is measured again from the new entries, or the scroll bar would keep the
    // range of the old ones.
    FitInside();
    Layout();
    Thaw();
    Refresh();
}

void PresetBank::ShowMark()
{
    for (Entry& e : m_entries)
        e.box->SetBackgroundColour(e.preset.number == m_current ? kCurrent : kEntry);
}

// A late answer for a camera no longer shown is dropped here, so it cannot highlight the same
// memory number of another camera.
void PresetBank::MarkCurrent(const wxString& address, int memory)
{
    if (address != m_camera)
        return;
    m_current = memory;
    ShowMark();
    Refresh();
}

wxWindow* PresetBank::GetEntry(int memory) const
{
    for (const Entry& e : m_entries)
        if (e.preset.number == memory)
            return e.box;
    return nullptr;
}

// The pointer leads into m_entries and is good only until the next Build.
const StoredPreset* PresetBank::GetPreset(int memory) const
{
    for (const Entry& e : m_entries)
        if (e.preset.number == memory)
            return &e.preset;
    return nullptr;
}

bool PresetBank::HasPicture(int memory) const
{
    for (const Entry& e : m_entries)
        if (e.preset.number == memory)
            return e.hasPicture;
    return false;
}

void PresetBank::Recall(int memory)
{
    if (!m_pSession || m_camera.empty())
        return;
    const wxString camera = m_camera;
    std::array<unsigned char, 18> args{};
    // The memory number travels as a single byte, so it must lie within 0 to 255; the other
    // arguments stay zero.
    args[0] = static_cast<unsigned char>(memory);
    m_pSession->Send(camera, COM_MEMORY_RECALL, args, m_results.Guard([this, camera, memory](const VISCAResult& r) {
        if (r.Succeeded())
            MarkCurrent(camera, memory);
    }));
}

void PresetBank::StoreAgain(int memory)
{
    if (!m_pSession || m_camera.empty())
        return;
    const wxString camera = m_camera;
    std::array<unsigned char, 18> args{};
    args[0] = static_cast<unsigned char>(memory);
    m_pSession->Send(camera, COM_MEMORY_SET, args, m_results.Guard([this, camera, memory](const VISCAResult& r) {
        if (!r.Succeeded())
            return;
        // The listener hears of the store only once the camera has accepted it, and gets the
        // address the request was sent to, whichever camera is shown by then.
        if (m_stored)
            m_stored(camera, memory);
        MarkCurrent(camera, memory);
    }));
}

// The store is changed first and the entries are rebuilt only on success, which renews both label
// and tooltip. An empty name is not stopped here; OnMenu filters it out.
bool PresetBank::Rename(int memory, const wxString& name)
{
    PresetStore* store = m_pSession ? m_pSession->Presets() : nullptr;
    std::string error;
    if (!store || !store->Rename(m_camera.utf8_string(), memory, name.utf8_string(), error)) {
        if (!error.empty())
            SendLogMessage(wxString::FromUTF8(error.c_str()));
        return false;
    }
    Build();
    return true;
}

bool PresetBank::DeletePicture(int memory)
{
    PresetStore* store = m_pSession ? m_pSession->Presets() : nullptr;
    const StoredPreset* preset = GetPreset(memory);
    std::string error;
    // Stores the preset again under its present name with an empty picture, so the preset itself
    // stays. The name comes from the entry, so this must happen before Build replaces it.
    if (!store || !preset || !store->Store(m_camera.utf8_string(), memory, preset->name, {}, "", error)) {
        if (!error.empty())
            SendLogMessage(wxString::FromUTF8(error.c_str()));
        return false;
    }
    Build();
    return true;
}

void PresetBank::OnMenu(int memory)
{
    const StoredPreset* preset = GetPreset(memory);
    if (!preset)
        return;
    wxMenu menu;
    menu.Append(ID_STORE_AGAIN, _("Store here"));
    menu.Append(ID_RENAME, _("Rename..."));
    menu.Append(ID_DELETE_PICTURE, _("Delete picture"))->Enable(HasPicture(memory));
    // Dismissing the menu gives an id that matches none of the branches, so nothing happens.
    const int chosen = GetPopupMenuSelectionFromUser(menu);
    if (chosen == ID_RENAME) {
        const wxString name =
            wxGetTextFromUser(_("Name of the preset"), _("Rename"), wxString::FromUTF8(preset->name.c_str()), this);
        // Cancelling the dialog gives an empty string, the same as clearing the name: both leave
        // the preset unchanged.
        if (!name.empty())
            Rename(memory, name);
    } else if (chosen == ID_STORE_AGAIN) {
        StoreAgain(memory);
    } else if (chosen == ID_DELETE_PICTURE) {
        DeletePicture(memory);
    }
}

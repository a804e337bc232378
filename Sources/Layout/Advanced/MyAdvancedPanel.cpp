#include "MyAdvancedPanel.h"

#include "AppLog.h"
#include "CameraSession.h"
#include "ControlTable.h"
#include "FileJobs.h"
#include "MyAdvPreset.h"
#include "MyAdvancedPresetPanel.h"
#include "MyButton.h"
#include "MyFullImagePanel.h"
#include "MyImagePanel.h"
#include "MyKeypad.h"
#include "MySnapImagePanel.h"
#include "PanelLook.h"
#include "SettingsFile.h"

#include <wx/bmpbndl.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <algorithm>

namespace {

const wxColour kButton(120, 120, 120);
const wxColour kButtonText(240, 240, 240);
const wxColour kButtonSelected(190, 190, 190);
const wxColour kKeypadHidden(160, 160, 160);
const wxColour kKeypadShown(16, 16, 16);
const char* const kWildcard = "Preset files (*.txt)|*.txt";

MyAdvancedPanel::FileChooser& Chooser()
{
    static MyAdvancedPanel::FileChooser chooser;
    return chooser;
}

wxString ChooseFile(wxWindow* parent, const wxString& message, long style)
{
    if (Chooser())
        return Chooser()(parent, message, _(kWildcard), style);
    wxFileDialog dialog(parent, message, wxEmptyString, wxEmptyString, _(kWildcard), style);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

// The POCKET SQUARE button's pictures, 19 x 13: a dark chevron pointing down
// (the keypad is hidden: show it) and a light one pointing up (hide it).
wxBitmap Chevron(bool up)
{
    const char* points = up ? "3,10 9.5,3 16,10" : "3,3 9.5,10 16,3";
    const char* colour = up ? "#e8e8e8" : "#202020";
    const wxString svg = wxString::Format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"19\" height=\"13\">"
                                          "<polyline points=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"2.5\"/>"
                                          "</svg>",
                                          points, colour);
    return wxBitmapBundle::FromSVG(svg.utf8_str(), wxSize(19, 13)).GetBitmap(wxSize(19, 13));
}

// Where MyButton draws its picture: this far from its right edge.
constexpr int kChevronInset = 25;

// The size BUTTON needs for its label in its font, with EXTRA more width.
wxSize LabelSize(MyButton* button, int extra)
{
    const wxSize text = button->GetTextExtent(button->GetLabelText());
    return wxSize(text.x + button->FromDIP(12) + button->FromDIP(extra), text.y + button->FromDIP(8));
}

// The command buttons in as many columns as the width takes: three, two or
// one, every cell as wide as the widest button needs. The box sizer around
// tells the width before it places the grid, so the rows follow at once.
class CommandGrid : public wxGridSizer {
public:
    explicit CommandGrid(int gap) : wxGridSizer(0, 3, gap, gap) {}

    // As narrow as one button: the width it is given decides the columns.
    wxSize CalcMin() override
    {
        const wxSize rows = wxGridSizer::CalcMin();
        return wxSize(Cell(), rows.y);
    }

    bool InformFirstDirection(int direction, int size, int) override
    {
        if (direction != wxHORIZONTAL || size <= 0)
            return false;
        const int cell = Cell();
        int columns = 1;
        for (int n : {3, 2})
            if (n * cell + (n - 1) * GetHGap() <= size) {
                columns = n;
                break;
            }
        if (columns == GetCols())
            return false;
        SetCols(columns);
        return true;
    }

private:
    // The width of the widest button with its border.
    int Cell()
    {
        int cell = 0;
        for (wxSizerItem* item : GetChildren())
            if (item->IsShown())
                cell = std::max(cell, item->CalcMin().x);
        return cell;
    }
};

void Notice(const wxString& text)
{
    wxMessageBox(text, _("Notice"), wxOK | wxCENTRE);
}

void Error(const wxString& text)
{
    wxMessageBox(text, _("Error"), wxOK | wxCENTRE | wxICON_ERROR);
}

} // namespace

MyAdvancedPanel::MyAdvancedPanel(wxWindow* parent, AdvancedColumns& columns, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style, int baseId, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name), m_columns(columns)
{
    Init();
    // The settings panel comes last: Init leaves its place in the sizer.
    m_pPresetPanel = new MyAdvancedPresetPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL,
                                               baseId, "scrolledWindow");
    m_pPresetPanel->SetBusyListener([this] { ShowBusy(); });
    // A few rows at least; the rest, and what is wider than the column, scrolls.
    m_pPresetPanel->SetMinSize(wxSize(FromDIP(60), 6 * m_pPresetPanel->GetCharHeight()));
    GetSizer()->Insert(GetSizer()->GetItemCount() - 1, m_pPresetPanel, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(3));
    Layout();
    Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        wxPaintDC dc(this);
        event.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Refresh();
        event.Skip();
    });
    m_pSnap =
        new MySnapImagePanel(this, wxID_ANY, _("Snap"), wxDefaultPosition, wxDefaultSize, wxSTAY_ON_TOP, "groupBox");
    m_pSnap->Hide();
}

MyAdvancedPanel::~MyAdvancedPanel()
{
    // The snapshot window, a child of this panel, goes with it.
    m_copyTargets.clear();
}

void MyAdvancedPanel::Init()
{
    SetBackgroundColour(wxColour(36, 36, 36));
    SetFont(MakePanelFont(14, wxFONTWEIGHT_NORMAL, "Montserrat"));
    const wxFont buttonFont = MakePanelFont(10, wxFONTWEIGHT_NORMAL, "Montserrat SemiBold");
    const int gap = FromDIP(3);
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    // Each button as large as its label needs; the grid puts as many in a
    // row as the column's width takes.
    auto* buttons = new CommandGrid(FromDIP(4));
    const wxString labels[6] = {_("READ PRESET"), _("SAVE PRESET"), _("OPEN PRESET"),
                                _("COPY TO"),     _("SNAP"),        _("COMPARE")};
    void (MyAdvancedPanel::*handlers[6])(wxCommandEvent&) = {
        &MyAdvancedPanel::OnReadPreset, &MyAdvancedPanel::OnSavePreset, &MyAdvancedPanel::OnOpenPreset,
        &MyAdvancedPanel::OnCopyTo,     &MyAdvancedPanel::OnSnap,       &MyAdvancedPanel::OnCompare};
    for (int i = 0; i < 6; i++) {
        m_pButtons[i] = new MyButton(this, wxID_ANY, labels[i], wxDefaultPosition, wxDefaultSize, 0, false, kButton,
                                     kButtonText, kButtonSelected);
        m_pButtons[i]->SetFont(buttonFont);
        m_pButtons[i]->SetMinSize(LabelSize(m_pButtons[i], 0));
        m_pButtons[i]->Bind(wxEVT_BUTTON, handlers[i], this);
        buttons->Add(m_pButtons[i], 0, wxEXPAND);
    }
    sizer->Add(buttons, 0, wxEXPAND | wxALL, gap);

    m_pButtonKeypad = new MyButton(this, wxID_ANY, _("POCKET SQUARE"), wxDefaultPosition, wxDefaultSize, 0x200, false,
                                   kButton, kButtonText, kButtonSelected);
    m_pButtonKeypad->SetFont(buttonFont);
    m_pButtonKeypad->SetPicture(Chevron(false));
    // The chevron sits at the right end: the centred label keeps clear of it on both sides.
    m_pButtonKeypad->SetMinSize(LabelSize(m_pButtonKeypad, 2 * kChevronInset));
    m_pButtonKeypad->Bind(wxEVT_BUTTON, &MyAdvancedPanel::OnButtonKeypadShow, this);
    sizer->Add(m_pButtonKeypad, 0, wxEXPAND | wxALL, gap);

    m_pKeypad = new MyKeypad(this, wxDefaultSize);
    m_pKeypad->FitKeys(buttonFont);
    sizer->Add(m_pKeypad, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);

    sizer->Add(0, FromDIP(10), 0, wxALL, 1);
    SetSizer(sizer);
    Layout();
    Refresh();
}

// ---------------------------------------------------------------------------
// Camera

void MyAdvancedPanel::SetCameraInfo(MyCameraInfo* info, const wxString& address)
{
    if (!m_pPresetPanel)
        return;
    m_strAddress = address;
    m_pKeypad->SetCameraInfo(info);
    m_pPresetPanel->SetCameraInfo(info);
}

MyCameraInfo* MyAdvancedPanel::GetCameraInfo() const
{
    return m_pPresetPanel ? m_pPresetPanel->GetCameraInfo() : nullptr;
}

void MyAdvancedPanel::SetSession(CameraSession* session)
{
    m_pKeypad->SetSession(session);
    m_pPresetPanel->SetSession(session);
}

void MyAdvancedPanel::UpdateUI()
{
    m_pPresetPanel->UpdateUI();
}

void MyAdvancedPanel::FitTexts()
{
    // The advanced mode fits every column at each opening: the column is
    // laid out again only the first time and where a size changed.
    bool changed = m_pPresetPanel->FitTexts();
    if (m_pKeypad->IsShownOnScreen() && !m_pKeypad->IsFittedOnScreen(m_pKeypad->GetFont())) {
        m_pKeypad->FitKeys(m_pKeypad->GetFont());
        changed = true;
    }
    if (changed || !m_bTextsFitted) {
        m_bTextsFitted = true;
        Layout();
    }
}

void MyAdvancedPanel::ShowBusy()
{
    const bool busy = m_pPresetPanel->IsBusy() || IsCopying();
    for (MyButton* button : m_pButtons)
        button->Enable(!busy);
    m_pPresetPanel->GetEditor()->Enable(!busy);
    SetCursor(busy ? wxCursor(wxCURSOR_WAIT) : wxNullCursor);
}

bool MyAdvancedPanel::CheckCamera(bool loaded)
{
    MyCameraInfo* info = GetCameraInfo();
    // The record must still be the one of this column's camera.
    if (!info || m_strAddress.empty() || info->m_strAddress != m_strAddress) {
        Notice(_("No camera connected."));
        return false;
    }
    if (loaded && !info->m_bLoaded) {
        Notice(_("VISCA is not supported."));
        return false;
    }
    return true;
}

void MyAdvancedPanel::SetFileChooser(FileChooser chooser)
{
    Chooser() = std::move(chooser);
}

// ---------------------------------------------------------------------------
// Keypad

void MyAdvancedPanel::OnButtonKeypadShow(wxCommandEvent&)
{
    if (m_pKeypad->IsShown()) {
        m_pKeypad->Hide();
        m_pButtonKeypad->SetBackgroundColour(kKeypadHidden);
        m_pButtonKeypad->SetPicture(Chevron(false));
    } else {
        m_pKeypad->Show();
        m_pKeypad->FitKeys(m_pKeypad->GetFont());
        m_pButtonKeypad->SetBackgroundColour(kKeypadShown);
        m_pButtonKeypad->SetPicture(Chevron(true));
    }
    m_pButtonKeypad->Refresh();
    Layout();
}

// ---------------------------------------------------------------------------
// READ, SAVE and OPEN

void MyAdvancedPanel::OnReadPreset(wxCommandEvent&)
{
    ReadPreset();
}

void MyAdvancedPanel::ReadPreset()
{
    if (!CheckCamera(true))
        return;
    const wxString camera = m_strAddress;
    m_pPresetPanel->ReadPreset([camera](bool ok, const wxString& failed) {
        if (!ok)
            Error(wxString::Format(_("%s: the settings could not be read (no %s)."), camera, failed));
    });
}

void MyAdvancedPanel::OnSavePreset(wxCommandEvent&)
{
    SavePreset();
}

void MyAdvancedPanel::SavePreset()
{
    if (!CheckCamera(true))
        return;
    const wxString path = ChooseFile(this, _("Save a preset?"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (path.empty())
        return;
    // What is saved is what the camera holds now.
    const wxString camera = m_strAddress;
    MyAdvancedPresetPanel* panel = m_pPresetPanel;
    panel->ReadPreset([panel, camera, path](bool ok, const wxString& failed) {
        if (!ok) {
            Error(wxString::Format(_("%s: the settings could not be read (no %s); %s was not saved."), camera, failed,
                                   path));
            return;
        }
        // The file is written off the GUI thread, from a copy of the values.
        struct Saved {
            bool ok = false;
            std::string error;
        };
        const MyCameraSettings settings = panel->GetCameraInfo()->Settings();
        const wxWeakRef<MyAdvancedPresetPanel> alive(panel);
        FileJobs::Shared().Run<Saved>(
            [settings, file = path.utf8_string()] {
                Saved saved;
                saved.ok = WriteSettingsFile(file, settings, saved.error);
                return saved;
            },
            [alive, camera, path](Saved& outcome) {
                const wxString saved = wxString::Format(_("%s: settings saved to %s."), camera, path);
                const wxString failed =
                    wxString::Format(_("The settings were not saved: %s"), wxString::FromUTF8(outcome.error.c_str()));
                // With the column gone the outcome still reaches the log.
                if (outcome.ok)
                    SendLogMessage(saved);
                else if (alive)
                    Error(failed);
                else
                    SendLogMessage(failed);
            });
    });
}

void MyAdvancedPanel::OnOpenPreset(wxCommandEvent&)
{
    OpenPreset();
}

void MyAdvancedPanel::OpenPreset()
{
    if (!CheckCamera(true))
        return;
    const wxString path = ChooseFile(this, _("Open Preset File?"), wxFD_OPEN);
    if (path.empty())
        return;
    // The file is read off the GUI thread; what it holds is looked at here
    // once it has arrived, unless the column is gone by then.
    struct Opened {
        bool ok = false;
        std::string error;
        MyCameraInfo values;
    };
    const wxString camera = m_strAddress;
    const wxWeakRef<MyAdvancedPanel> self(this);
    FileJobs::Shared().Run<Opened>(
        [file = path.utf8_string()] {
            Opened opened;
            opened.ok = ReadSettingsFile(file, opened.values.Settings(), opened.error);
            return opened;
        },
        [self, camera, path](Opened& opened) {
            if (!self)
                return;
            // A file that is not a settings file changes nothing at all.
            const MyCameraInfo& values = opened.values;
            if (!opened.ok) {
                Error(wxString::Format(_("%s was not opened: %s.\nNothing was sent to the camera."), path,
                                       wxString::FromUTF8(opened.error.c_str())));
                return;
            }
            // The column may have been given another camera meanwhile.
            if (!self->CheckCamera(true))
                return;
            if (self->m_strAddress != camera) {
                Error(wxString::Format(_("%s was not opened: %s.\nNothing was sent to the camera."), path,
                                       wxString::Format(_("the column shows %s now"), self->m_strAddress)));
                return;
            }
            // A value outside its setting's range would go out as malformed VISCA.
            if (const MyCameraInfo* held = self->GetCameraInfo()) {
                const std::vector<const ControlRow*> bad = ControlRowsOutOfRange(ApplyOrder::WriteBack, values, *held);
                if (!bad.empty()) {
                    Error(wxString::Format(_("%s was not opened: %s.\nNothing was sent to the camera."), path,
                                           wxString::FromUTF8(ControlRangeError(*bad.front(), values).c_str())));
                    return;
                }
            }
            // The camera's own values first: only what differs from them is sent.
            MyAdvancedPresetPanel* panel = self->m_pPresetPanel;
            panel->ReadPreset([panel, camera, values](bool ok, const wxString& failed) {
                if (!ok) {
                    Error(wxString::Format(_("%s: the settings could not be read (no %s); nothing was sent."), camera,
                                           failed));
                    return;
                }
                panel->WritePreset(values, false);
            });
        });
}

// ---------------------------------------------------------------------------
// COPY TO and COMPARE

wxMenu* MyAdvancedPanel::BuildColumnMenu(bool all) const
{
    auto* menu = new wxMenu;
    for (int n = 1; n <= AdvancedColumns::COLUMNS; n++)
        if (n != m_nIndex + 1)
            menu->Append(n, wxString::Format("%d", n));
    if (all)
        menu->Append(5, _("ALL"));
    return menu;
}

void MyAdvancedPanel::OnCopyTo(wxCommandEvent&)
{
    if (!CheckCamera(true))
        return;
    wxMenu* menu = BuildColumnMenu(true);
    menu->Bind(wxEVT_MENU, &MyAdvancedPanel::OnMenuSelectedForCopy, this);
    PopupMenu(menu);
    delete menu;
}

void MyAdvancedPanel::OnMenuSelectedForCopy(wxCommandEvent& event)
{
    const int id = event.GetId();
    CopyTo(id >= 1 && id <= AdvancedColumns::COLUMNS ? id : 0);
}

void MyAdvancedPanel::CopyTo(int n)
{
    if (IsCopying() || !CheckCamera(true))
        return;
    std::vector<int> targets;
    for (int i = 0; i < AdvancedColumns::COLUMNS; i++) {
        if (i == m_nIndex || (n != 0 && i != n - 1))
            continue;
        MyAdvancedPanel* target = m_columns.ColumnPanel(i);
        MyCameraInfo* info = target ? target->GetCameraInfo() : nullptr;
        // Columns without a read camera are left out.
        if (info && info->m_bLoaded && info->m_strAddress == target->m_strAddress && !target->m_strAddress.empty())
            targets.push_back(i);
    }
    if (targets.empty())
        return;
    // The values as this column holds them now, edits included; not read again.
    m_copyValues = *GetCameraInfo();
    m_copyTargets = targets;
    CopyNext();
}

void MyAdvancedPanel::CopyNext()
{
    if (m_copyTargets.empty()) {
        m_bCopying = false;
        ShowBusy();
        return;
    }
    const int column = m_copyTargets.front();
    m_copyTargets.erase(m_copyTargets.begin());
    m_bCopying = true;
    ShowBusy();
    MyAdvancedPresetPanel* target = m_columns.ColumnPanel(column)->GetPresetPanel();
    const wxString camera = target->GetCameraInfo()->m_strAddress;
    // The target's own values first, so that only what differs is sent.
    const bool reading = target->ReadPreset([this, target, camera, column](bool ok, const wxString& failed) {
        if (!ok) {
            Error(wxString::Format(_("Column %d, %s: the settings could not be read (no %s); nothing was copied."),
                                   column + 1, camera, failed));
            return CopyNext();
        }
        const bool writing = target->WritePreset(m_copyValues, false, [this](const WriteBackOutcome& outcome) {
            // A cancel stops the whole copy; a silent camera only its own part.
            if (outcome.end == WriteBackEnd::Cancelled)
                m_copyTargets.clear();
            CopyNext();
        });
        if (!writing)
            CopyNext();
    });
    if (!reading) {
        Notice(wxString::Format(_("Column %d is busy: nothing was copied to it."), column + 1));
        CopyNext();
    }
}

void MyAdvancedPanel::OnCompare(wxCommandEvent&)
{
    if (!CheckCamera(true))
        return;
    if (m_pPresetPanel->IsCompareMode()) {
        m_pPresetPanel->FinishCompare();
        return;
    }
    wxMenu* menu = BuildColumnMenu(false);
    menu->Bind(wxEVT_MENU, &MyAdvancedPanel::OnMenuSelectedForCompare, this);
    PopupMenu(menu);
    delete menu;
}

void MyAdvancedPanel::OnMenuSelectedForCompare(wxCommandEvent& event)
{
    CompareWith(event.GetId());
}

void MyAdvancedPanel::CompareWith(int n)
{
    if (!CheckCamera(true))
        return;
    if (n < 1 || n > AdvancedColumns::COLUMNS || n - 1 == m_nIndex)
        return;
    MyAdvancedPanel* target = m_columns.ColumnPanel(n - 1);
    MyCameraInfo* info = target ? target->GetCameraInfo() : nullptr;
    if (!info || !info->m_bLoaded || info->m_strAddress != target->m_strAddress)
        return;
    target->GetPresetPanel()->CompareCameraInfo(GetCameraInfo(), m_pPresetPanel);
}

// ---------------------------------------------------------------------------
// SNAP

void MyAdvancedPanel::OnSnap(wxCommandEvent&)
{
    Snap();
}

void MyAdvancedPanel::Snap()
{
    if (!CheckCamera(false))
        return;
    if (m_pSnap->IsShown()) {
        m_pSnap->Hide();
        return;
    }
    MyImagePanel* tile = m_columns.ColumnTile(m_nIndex);
    wxWindow* picture = m_columns.ColumnPicture(m_nIndex);
    if (!tile || !picture)
        return;
    // A still of the picture now, beside the column's picture and at its size.
    m_pSnap->SetPicture(tile->GetSnapshot());
    const wxPoint at = picture->GetScreenPosition();
    m_pSnap->m_nPosX = at.x + 40;
    m_pSnap->m_nPosY = at.y + 40;
    m_pSnap->SetSize(m_pSnap->m_nPosX, m_pSnap->m_nPosY, picture->GetSize().x, picture->GetSize().y);
    m_pSnap->Show(true);
}

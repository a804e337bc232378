/*
 * Builds the control panel and ties the info text, the keypad, the preset bank and a book of four
 * pages to one selected camera. UpdateUI selects the camera; a tab click goes through OpenPage to
 * ReadBlock, whose answer comes later in a callback that fills the page. The session's observer
 * calls refresh the panel, or drop its pointers to a record about to go. m_pLastInfo is the camera
 * whose session news is heeded, m_pCurrentInfo the one page reads are made for. Tab buttons, book
 * and kPageBlocks share the page indexes 0 to 3.
 */
#include "MyProperties.h"

#include "AppLog.h"
#include "KeypadPanel.h"
#include "MyBook.h"
#include "MyButton.h"
#include "MyControlTabBase.h"
#include "MyTabAdvanced.h"
#include "MyTabBasic.h"
#include "MyTabColor.h"
#include "MyTabPreset.h"
#include "PanelLook.h"
#include "PresetBank.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {
// The block each page reads, in the book's order.
const CameraBlock kPageBlocks[] = {CameraBlock::Basic, CameraBlock::Preset, CameraBlock::Advanced, CameraBlock::Color};
} // namespace

// The sizer is set before Init, which fills it and later reaches it through GetSizer. Init leaves
// the controls disabled until UpdateUI shows a camera that has been read.
MyProperties::MyProperties(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style, "panel")
{
    SetBackgroundColour(wxColour(120, 120, 120));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    Init(sizer);
    Bind(wxEVT_SIZE, [](wxSizeEvent& event) { event.Skip(); });
    Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        wxPaintDC dc(this);
        PrepareDC(dc);
        dc.Clear();
        event.Skip();
    });
}

// Ends the subscription, so that the session does not call a panel that is gone.
MyProperties::~MyProperties()
{
    if (m_pSession)
        m_pSession->Unsubscribe(this);
}

// Leaves the old session before joining the new one, so passing the same session twice still ends
// in one subscription. Null is handed on too, which takes the old session away from the keypad,
// the bank and the pages.
void MyProperties::SetSession(CameraSession* session)
{
    if (m_pSession)
        m_pSession->Unsubscribe(this);
    m_pSession = session;
    if (m_pSession)
        m_pSession->Subscribe(this);
    m_pBank->SetSession(session);
    // The keypad gets a function instead of a fixed address: the result follows
    // m_strCurrentAddress, and is empty without a session or once the session no longer finds that
    // camera.
    m_pKeypad->SetSession(session, [this] {
        return m_pSession && m_pSession->Find(m_strCurrentAddress) ? m_strCurrentAddress : wxString();
    });
    for (size_t page = 0; page < m_pSimpleBook->GetPageCount(); page++)
        static_cast<MyControlTabBase*>(m_pSimpleBook->GetPage(page))->SetSession(session);
}

// Creates the children from top to bottom of the panel. EnableUI has to stay at the end: it
// touches the info text, the keypad, the tabs and the current page, so all of them must exist by
// then.
void MyProperties::Init(wxBoxSizer* sizer)
{
    m_pInfoText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(3, 3), wxSize(-1, 67),
                                 wxBORDER_NONE | wxTE_CENTRE | wxTE_RICH | wxTE_MULTILINE | wxTE_READONLY);
    m_pInfoText->SetFont(MakePanelFont(15, wxFONTWEIGHT_BOLD, "Arial"));
    m_pInfoText->SetBackgroundColour(wxColour(36, 36, 36));
    sizer->Add(m_pInfoText, 0, wxEXPAND | wxALL, 1);

    if (PanelFaceName("Montserrat").empty())
        SendLogMessage("Failed to use private font.");
    m_pKeypad = new KeypadPanel(this, KeypadPanel::Look::Panel, wxDefaultSize, [this] { return m_bControlEnabled; });
    sizer->Add(m_pKeypad, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 1);
    m_pBank = new PresetBank(this);
    sizer->Add(m_pBank, 0, wxEXPAND | wxALL, 1);
    sizer->Add(0, 10, 0, wxALL, 2);

    // Tab buttons.
    wxFont tabFont = MakePanelFont(13, wxFONTWEIGHT_BOLD, "Montserrat");
    tabFont.SetPixelSize(wxSize(7, 13));
    const wxString labels[] = {_("BASIC"), _("PICTURE"), _("ADVANCED"), _("COLOR")};
    auto* tabs = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(tabs, 0, wxEXPAND | wxALL, 0);
    for (int page = 0; page < 4; page++) {
        auto* b = new MyButton(this, wxID_ANY, labels[page], wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, false,
                               wxColour(120, 120, 120), wxColour(11, 11, 11), wxColour(11, 11, 11));
        b->SetFont(tabFont);
        b->Bind(wxEVT_BUTTON, [this, page](wxCommandEvent&) { OpenPage(page); });
        m_pTabs[page] = b;
        // Four tabs share the panel's width; each needs its label and a little air.
        b->SetMinSize(wxSize(b->GetTextExtent(labels[page]).x + FromDIP(8), FromDIP(30)));
        tabs->Add(b, 1, page == 0 ? wxRIGHT : wxLEFT | wxRIGHT, 1);
    }
    // Each tab gets the other three as its group, counted round from its own index: page 2 gets
    // tabs 3, 0 and 1.
    for (int page = 0; page < 4; page++)
        m_pTabs[page]->SetGroup(m_pTabs[(page + 1) % 4], m_pTabs[(page + 2) % 4], m_pTabs[(page + 3) % 4]);
    m_pTabs[0]->Select();

    auto* bookSizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bookSizer, 1, wxEXPAND | wxALL, 0);
    m_pSimpleBook = new MyBook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "m_pSimpleBook");
    m_pSimpleBook->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    bookSizer->Add(m_pSimpleBook, 1, wxEXPAND | wxALL, 0);

    const long pageStyle = wxHSCROLL | wxVSCROLL;
    // The pages are added in the order of kPageBlocks and of the tab labels. Moving one means
    // moving all three, or a tab would open one page and read the block of another.
    m_pCurrentTab = new MyTabBasic(m_pSimpleBook, wxID_ANY, wxDefaultPosition, wxDefaultSize, pageStyle);
    m_pSimpleBook->AddPage(m_pCurrentTab, _("Basic"), true);
    m_pSimpleBook->AddPage(
        new MyTabPreset(m_pSimpleBook, true, 0, wxID_ANY, wxDefaultPosition, wxDefaultSize, pageStyle), _("Preset"));
    m_pSimpleBook->AddPage(
        new MyTabAdvanced(m_pSimpleBook, true, 0, wxID_ANY, wxDefaultPosition, wxDefaultSize, pageStyle),
        _("Advanced"));
    m_pSimpleBook->AddPage(
        new MyTabColor(m_pSimpleBook, true, 0, wxID_ANY, wxDefaultPosition, wxDefaultSize, pageStyle), _("Color"));
    // The pages' rows come at idle time: the panel makes room for each page
    // once it is built.
    for (size_t page = 0; page < m_pSimpleBook->GetPageCount(); page++)
        static_cast<MyControlTabBase*>(m_pSimpleBook->GetPage(page))->SetBuiltListener([this] {
            m_pSimpleBook->InvalidateBestSize();
            InvalidateBestSize();
            if (GetParent())
                GetParent()->Layout();
        });
    // The page on the screen first: the hidden pages and windows after it.
    m_pCurrentTab->BuildBeforeOthers();

    SetName("MyProperties");
    // Once on the screen, the pages' boxes take their true sizes.
    CallAfter([this] {
        bool changed = false;
        for (size_t page = 0; page < m_pSimpleBook->GetPageCount(); page++)
            changed |= static_cast<MyControlTabBase*>(m_pSimpleBook->GetPage(page))->FitTexts();
        if (changed) {
            InvalidateBestSize();
            GetParent()->Layout();
        }
    });
    if (GetSizer())
        GetSizer()->Fit(this);
    EnableUI(false);
}

// Null for an index outside 0 to 3, so callers may ask without checking the range first.
MyButton* MyProperties::GetTabButton(int page) const
{
    return page >= 0 && page < 4 ? m_pTabs[page] : nullptr;
}

KeypadLogic& MyProperties::GetKeypad()
{
    return m_pKeypad->GetKeypad();
}

// The flag is set first because the keypad's callback and ShowingPage read it. Disabling also
// empties the info text, so a caller that wants text there must write it afterwards, as UpdateUI
// does.
void MyProperties::EnableUI(bool enable)
{
    m_bControlEnabled = enable;
    m_pInfoText->SetEditable(enable);
    if (enable)
        m_pInfoText->SetDefaultStyle(wxTextAttr(*wxYELLOW));
    else
        m_pInfoText->Clear();
    m_pKeypad->EnableKeys(enable);
    for (MyButton* tab : m_pTabs)
        tab->Enable(enable);
    // Only the page shown: a page takes the panel's state when it is shown,
    // so that enabling does not go through the hidden pages' every control.
    m_pCurrentTab->Enable(enable);
}

bool MyProperties::HandleKeypadKey(int keyCode)
{
    return m_bControlEnabled && m_pKeypad->HandleKey(keyCode);
}

// ---------------------------------------------------------------------------
// Cameras: loading, showing, letting go

bool MyProperties::LoadValuesFromCamera(MyCameraSource* source)
{
    if (!source || !m_pSession)
        return false;
    // Only a load that has just started moves m_strCurrentAddress here. A camera the session
    // already knows counts as success too, but the address stays as it was until UpdateUI selects
    // that camera.
    switch (m_pSession->Load(*source)) {
    case CameraSession::LoadResult::Started:
        m_strCurrentAddress = source->m_strIPAddress;
        return true;
    case CameraSession::LoadResult::Known:
        return true;
    default:
        return false;
    }
}

void MyProperties::OnReadStateChanged(const MyCameraInfo& info)
{
    if (&info == m_pLastInfo)
        ShowInfoText(info);
}

// Heeds only the camera on display. When the basic block has arrived, the panel goes back to the
// BASIC page whatever page was open; UpdateUI then enables the controls and fills the page.
void MyProperties::OnCameraRead(const MyCameraInfo& info, bool basicArrived)
{
    if (&info != m_pLastInfo)
        return;
    if (basicArrived) {
        m_pTabs[0]->Select();
        ShowPage(0);
        // A copy, so that later changes to the live record leave the saved values as they were
        // read.
        m_pCurrentTab->m_savedInfo = info;
    }
    UpdateUI(info.m_strAddress);
}

// Called while the session can still find the record, since the pointers are compared with it. If
// it finds none, info is null and the two comparisons change nothing: a null pointer is merely set
// to null again.
void MyProperties::OnCameraUnloading(const wxString& address)
{
    // A menu step's stop still owed to the camera goes before it is let go.
    m_pKeypad->GetKeypad().CameraUnloaded(address);
    // Nothing of the panel may point to the freed record.
    MyCameraInfo* info = m_pSession ? m_pSession->Find(address) : nullptr;
    if (m_pCurrentInfo == info)
        m_pCurrentInfo = nullptr;
    if (m_pLastInfo == info)
        m_pLastInfo = nullptr;
    if (m_strCurrentAddress == address)
        m_strCurrentAddress.clear();
    // An empty address leaves the bank without a camera, so it shows no entries.
    if (m_pBank->GetCamera() == address)
        m_pBank->ShowCamera(wxString());
}

// The session's read state takes the place of the model name while a camera is being identified or
// does not answer: the second line then starts "Model: offline, ROM: ". The default style is set
// again after Clear so that the appended text is yellow.
void MyProperties::ShowInfoText(const MyCameraInfo& info)
{
    wxString model = info.m_strModel;
    switch (m_pSession ? m_pSession->StateOf(&info) : CameraSession::READ_NONE) {
    case CameraSession::READ_IDENTIFYING:
        model = _("identifying...");
        break;
    case CameraSession::READ_NOT_ANSWERING:
        model = _("offline");
        break;
    default:
        break;
    }
    m_pInfoText->Clear();
    m_pInfoText->SetDefaultStyle(wxTextAttr(*wxYELLOW));
    m_pInfoText->AppendText(info.m_strAddress + "\n" + _("Model: ") + model + _(", ROM: ") + info.m_strROMVersion);
}

// An unknown address changes nothing and returns false. A known camera that is not loaded yet also
// returns false, but it is selected all the same: the controls are disabled and m_pLastInfo is
// set, so OnCameraRead can finish the job when the values arrive.
bool MyProperties::UpdateUI(wxString address)
{
    MyCameraInfo* info = m_pSession ? m_pSession->Find(address) : nullptr;
    if (!info)
        return false;
    m_strCurrentAddress = address;
    if (info->m_bLoaded) {
        // No Freeze: it goes through every control of every page, and the
        // toolkit draws the changes together at its next frame anyway.
        EnableUI(true);
        m_pCurrentInfo = info;
        m_pCurrentTab->UpdateCameraInfoUI(info, true);
    } else {
        EnableUI(false);
        m_pCurrentInfo = info;
    }
    m_pLastInfo = info;
    // Skipped when the bank already shows this camera, because ShowCamera builds all the entries
    // anew.
    if (m_pBank->GetCamera() != address)
        m_pBank->ShowCamera(address);
    // Written after the controls are enabled or disabled: disabling empties it.
    ShowInfoText(*info);
    return info->m_bLoaded;
}

// Leaves the panel's own pointers and address alone; OnCameraUnloading is where they are dropped.
void MyProperties::Reset(const wxString& address)
{
    if (m_pSession)
        m_pSession->Unload(address);
}

// Only forgets, and never selects: if the displayed camera has this address, its session news is
// ignored until UpdateUI selects a camera again.
void MyProperties::SetLastSelectedCameraInfo(wxString address)
{
    if (m_pLastInfo && m_pLastInfo->m_strAddress == address)
        m_pLastInfo = nullptr;
}

// ---------------------------------------------------------------------------
// Pages

void MyProperties::ShowPage(int page)
{
    ShowingPage(page);
    m_pSimpleBook->SetSelection(page);
    m_pCurrentTab = static_cast<MyControlTabBase*>(m_pSimpleBook->GetPage(page));
}

// Needed before the book turns to a page: its rows may not be built yet, and EnableUI has passed
// it by if it was hidden when the state changed.
void MyProperties::ShowingPage(int page)
{
    auto* tab = static_cast<MyControlTabBase*>(m_pSimpleBook->GetPage(page));
    tab->EnsureBuilt();
    tab->Enable(m_bControlEnabled);
}

// With no camera under control the last three pages still open, but nothing is read.
void MyProperties::OpenPage(int page)
{
    // BASIC shows its page only with a camera to read; the others at once.
    if (page == 0) {
        if (!m_pCurrentInfo || !m_pCurrentInfo->m_pVISCA)
            return;
        ShowingPage(0);
        m_pSimpleBook->SetSelection(0);
    } else {
        ShowPage(page);
    }
    if (m_pCurrentInfo)
        ReadBlock(m_pCurrentInfo, page);
}

// Asks the session for the page's block and returns whether the request was taken. The callback
// captures the page and its tab, because another page may be showing when the answer comes.
bool MyProperties::ReadBlock(MyCameraInfo* info, int page)
{
    if (!m_pSession)
        return false;
    auto* tab = static_cast<MyControlTabBase*>(m_pSimpleBook->GetPage(page));
    // The answer comes through the event loop, after the page says it reads.
    const bool asked = m_pSession->ReadBlock(
        info, kPageBlocks[page],
        m_results.Guard([this, page, tab](MyCameraInfo* record, bool ok, const std::string& error) {
            // The selection may have moved to another camera during the read. The page's reading
            // state is still ended, but the values are not shown.
            if (!record || record != m_pCurrentInfo) {
                tab->ShowReadResult(true, wxString()); // nothing to tell about another camera
                return;
            }
            if (!ok) {
                // The page shows the values last read and says so; it stays usable.
                if (m_pSimpleBook->GetSelection() == page) {
                    ShowPage(page);
                    m_pCurrentTab->UpdateCameraInfoUI(record, false);
                }
                tab->ShowReadResult(false, wxString::FromUTF8(error));
                return;
            }
            tab->ShowReadResult(true, wxString());
            // If the user has turned to another page meanwhile, the answer must not pull them
            // back. OpenPage reads the block again when this page is next opened.
            if (m_pSimpleBook->GetSelection() == page) {
                ShowPage(page);
                // Saved only after a successful read; the failure branch above leaves m_savedInfo
                // as it was.
                m_pCurrentTab->m_savedInfo = *record;
                m_pCurrentTab->UpdateCameraInfoUI(record, true);
                m_pCurrentTab->Refresh();
            }
        }));
    if (asked)
        tab->ShowReadStarted();
    return asked;
}

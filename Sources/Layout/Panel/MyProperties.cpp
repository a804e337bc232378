#include "MyProperties.h"

#include "AppLog.h"
#include "CameraJobs.h"
#include "MyButton.h"
#include "MyCombo.h"
#include "MyControlTabBase.h"
#include "MyTabAdvanced.h"
#include "MyTabBasic.h"
#include "MyTabColor.h"
#include "MyTabPreset.h"
#include "KeypadPictures.h"
#include "PanelLook.h"

#include <wx/bmpbndl.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

const wxColour kKeyBackground(11, 11, 11);
const wxColour kKeyText(120, 120, 120);
const wxColour kKeySelected(190, 190, 190);

// The digit keys that turn into menu keys, in the order of KeypadLogic::MenuKey.
int MenuDigit(int key)
{
    return KeypadLogic::DigitOfMenuKey(static_cast<KeypadLogic::MenuKey>(key));
}

bool IsSerial(const MyVISCA* visca)
{
    return visca && visca->m_nConnectionType != CONNECTION_IP;
}

} // namespace

MyProperties::MyProperties(wxWindow* parent, VISCAEngine* engine, wxWindowID id, const wxPoint& pos, const wxSize& size,
                           long style)
    : wxPanel(parent, id, pos, size, style, "panel"), m_pEngine(engine),
      m_keys(*this,
             {m_pKeypadDigit, m_pKeypadNumber, m_pButtonPreset, m_pButtonSwing, m_pButtonPattern, m_pButtonGroup,
              m_pButtonSet, m_pButtonClear},
             [this] { return m_bControlEnabled; }),
      m_keypad(m_keys, *this)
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

MyProperties::~MyProperties()
{
    // Requests still on their way have nobody to report to.
    if (m_pEngine)
        m_pEngine->CancelOwner(reinterpret_cast<uintptr_t>(this));
}

void MyProperties::Init(wxBoxSizer* sizer)
{
    m_pInfoText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(3, 3), wxSize(-1, 67),
                                 wxBORDER_NONE | wxTE_CENTRE | wxTE_RICH | wxTE_MULTILINE | wxTE_READONLY);
    m_pInfoText->SetFont(MakePanelFont(15, wxFONTWEIGHT_BOLD, "Arial"));
    m_pInfoText->SetBackgroundColour(wxColour(36, 36, 36));
    sizer->Add(m_pInfoText, 0, wxEXPAND | wxALL, 1);

    if (PanelFaceName("Montserrat").empty())
        SendLogMessage("Failed to use private font.");
    wxFont font = MakePanelFont(14, wxFONTWEIGHT_NORMAL, "Montserrat");

    const wxSize keySize = ConvertDialogToPixels(wxSize(40, 20));
    auto key = [&](const wxString& label, bool toggle, const wxString& name) {
        auto* b = new MyButton(this, wxID_ANY, label, wxDefaultPosition, keySize, wxBORDER_NONE, toggle, kKeyBackground,
                               kKeyText, kKeySelected, wxDefaultValidator, name);
        b->SetFont(font);
        return b;
    };
    for (int i = 0; i < 10; i++) {
        const wxString label = wxString::Format("%d", (i + 1) % 10);
        m_pKeypadDigit[i] = key(label, false, label);
    }
    // Pictures of the menu keys, seen while their labels are empty.
    for (int k = 0; k < 6; k++)
        GetKeypadDigit(MenuDigit(k))->SetKeyPicture(MenuKeyPicture(k, false));

    font.SetPointSize(13);
    m_pKeypadNumber =
        new wxTextCtrl(this, wxID_ANY, _("NUMBER"), wxDefaultPosition, ConvertDialogToPixels(wxSize(40, -1)),
                       wxBORDER_NONE | wxTE_CENTRE | wxTE_READONLY);
    m_pKeypadNumber->SetBackgroundColour(wxColour(36, 36, 36));
    m_pKeypadNumber->SetForegroundColour(wxColour(220, 220, 220));
    m_pKeypadNumber->SetFont(font);

    const wxArrayString tens = KeypadKeys::TensChoices();
    m_pKeypadCombo = new MyCombo(this, wxID_ANY, "0", wxDefaultPosition, ConvertDialogToPixels(wxSize(56, -1)), tens,
                                 wxBORDER_NONE | wxCB_READONLY);
    m_pKeypadCombo->SetBackgroundColour(wxColour(36, 36, 36));
    m_pKeypadCombo->SetForegroundColour(wxColour(220, 220, 220));
    m_pKeypadCombo->SetFont(font);

    m_keys.MakeFunctionKeys(key);

    void (MyProperties::*digitHandlers[10])(wxCommandEvent&) = {
        &MyProperties::OnKeypad1, &MyProperties::OnKeypad2, &MyProperties::OnKeypad3, &MyProperties::OnKeypad4,
        &MyProperties::OnKeypad5, &MyProperties::OnKeypad6, &MyProperties::OnKeypad7, &MyProperties::OnKeypad8,
        &MyProperties::OnKeypad9, &MyProperties::OnKeypad0};
    for (int i = 0; i < 10; i++)
        m_pKeypadDigit[i]->Bind(wxEVT_BUTTON, digitHandlers[i], this);
    m_pButtonPreset->Bind(wxEVT_BUTTON, &MyProperties::OnKeypadPreset, this);
    m_pButtonSet->Bind(wxEVT_BUTTON, &MyProperties::OnKeypadSet, this);
    m_pButtonSwing->Bind(wxEVT_BUTTON, &MyProperties::OnKeypadSwing, this);
    m_pButtonPattern->Bind(wxEVT_BUTTON, &MyProperties::OnKeypadPattern, this);
    m_pButtonGroup->Bind(wxEVT_BUTTON, &MyProperties::OnKeypadGroup, this);
    m_pButtonClear->Bind(wxEVT_BUTTON, &MyProperties::OnKeypadClear, this);

    auto* grid = new wxGridSizer(0, 3, 2, 2);
    sizer->Add(grid, 0, wxSHAPED | wxEXPAND | wxALL, 1);
    wxWindow* cells[] = {m_pKeypadDigit[0], m_pKeypadDigit[1], m_pKeypadDigit[2], m_pKeypadDigit[3], m_pKeypadDigit[4],
                         m_pKeypadDigit[5], m_pKeypadDigit[6], m_pKeypadDigit[7], m_pKeypadDigit[8], m_pKeypadNumber,
                         m_pKeypadDigit[9], m_pKeypadCombo,    m_pButtonPreset,   m_pButtonSwing,    m_pButtonSet,
                         m_pButtonPattern,  m_pButtonGroup,    m_pButtonClear};
    for (wxWindow* cell : cells)
        grid->Add(cell, 0, wxEXPAND | wxALL, 2);
    sizer->Add(0, 10, 0, wxALL, 2);

    // Tab buttons.
    wxFont tabFont = font;
    tabFont.MakeBold();
    tabFont.SetPixelSize(wxSize(7, 13));
    auto tab = [&](const wxString& label, void (MyProperties::*handler)(wxCommandEvent&)) {
        auto* b = new MyButton(this, wxID_ANY, label, wxDefaultPosition, wxSize(68, 30), wxBORDER_NONE, false,
                               wxColour(120, 120, 120), wxColour(11, 11, 11), wxColour(11, 11, 11));
        b->SetFont(tabFont);
        b->Bind(wxEVT_BUTTON, handler, this);
        return b;
    };
    m_pButtonBasic = tab(_("BASIC"), &MyProperties::OnButtonBasicPanel);
    m_pButtonPicture = tab(_("PICTURE"), &MyProperties::OnButtonPresetPanel);
    m_pButtonAdvanced = tab(_("ADVANCED"), &MyProperties::OnButtonAdvancedPanel);
    m_pButtonColor = tab(_("COLOR"), &MyProperties::OnButtonColorPanel);
    m_pButtonBasic->SetGroup(m_pButtonPicture, m_pButtonAdvanced, m_pButtonColor);
    m_pButtonPicture->SetGroup(m_pButtonBasic, m_pButtonAdvanced, m_pButtonColor);
    m_pButtonAdvanced->SetGroup(m_pButtonBasic, m_pButtonPicture, m_pButtonColor);
    m_pButtonColor->SetGroup(m_pButtonBasic, m_pButtonPicture, m_pButtonAdvanced);
    m_pButtonBasic->Select();
    auto* tabs = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(tabs, 0, wxEXPAND | wxALL, 0);
    tabs->Add(m_pButtonBasic, 0, wxRIGHT, 1);
    tabs->Add(m_pButtonPicture, 0, wxLEFT | wxRIGHT, 1);
    tabs->Add(m_pButtonAdvanced, 0, wxLEFT | wxRIGHT, 1);
    tabs->Add(m_pButtonColor, 0, wxLEFT | wxRIGHT, 1);

    auto* bookSizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bookSizer, 1, wxEXPAND | wxALL, 0);
    m_pSimpleBook = new wxSimplebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "m_pSimpleBook");
    m_pSimpleBook->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    bookSizer->Add(m_pSimpleBook, 1, wxEXPAND | wxALL, 0);

    const long pageStyle = wxHSCROLL | wxVSCROLL;
    m_pCurrentTab = new MyTabBasic(m_pSimpleBook, this, wxID_ANY, wxDefaultPosition, wxDefaultSize, pageStyle);
    m_pSimpleBook->AddPage(m_pCurrentTab, _("Basic"), true);
    m_pSimpleBook->AddPage(
        new MyTabPreset(m_pSimpleBook, this, true, 0, wxID_ANY, wxDefaultPosition, wxDefaultSize, pageStyle),
        _("Preset"));
    m_pSimpleBook->AddPage(
        new MyTabAdvanced(m_pSimpleBook, this, true, 0, wxID_ANY, wxDefaultPosition, wxDefaultSize, pageStyle),
        _("Advanced"));
    m_pSimpleBook->AddPage(
        new MyTabColor(m_pSimpleBook, this, true, 0, wxID_ANY, wxDefaultPosition, wxDefaultSize, pageStyle),
        _("Color"));

    SetName("MyProperties");
    if (GetSizer())
        GetSizer()->Fit(this);
    EnableUI(false);
}

MyButton* MyProperties::GetTabButton(int page) const
{
    MyButton* tabs[] = {m_pButtonBasic, m_pButtonPicture, m_pButtonAdvanced, m_pButtonColor};
    return page >= 0 && page < 4 ? tabs[page] : nullptr;
}

void MyProperties::EnableUI(bool enable)
{
    m_bControlEnabled = enable;
    m_pInfoText->SetEditable(enable);
    if (enable)
        m_pInfoText->SetDefaultStyle(wxTextAttr(*wxYELLOW));
    else
        m_pInfoText->Clear();
    for (MyButton* digit : m_pKeypadDigit)
        digit->Enable(enable);
    wxWindow* others[] = {m_pKeypadNumber,   m_pKeypadCombo, m_pButtonPreset, m_pButtonClear, m_pButtonSwing,
                          m_pButtonPattern,  m_pButtonGroup, m_pButtonSet,    m_pButtonBasic, m_pButtonPicture,
                          m_pButtonAdvanced, m_pButtonColor, m_pSimpleBook};
    for (wxWindow* w : others)
        w->Enable(enable);
}

// ---------------------------------------------------------------------------
// Sending

int MyProperties::SendVISCACommand(MyVISCA* pVISCA, VISCA_COMMAND_TYPE type, const wxString& address, int port,
                                   const Args& args, Done done)
{
    if (!pVISCA || !m_pEngine)
        return -2;
    VISCARequest request;
    request.type = type;
    request.args = args;
    m_pEngine->Submit(address.utf8_string(), IsSerial(pVISCA), request, m_results.To<VISCAResult>(std::move(done)),
                      reinterpret_cast<uintptr_t>(this));
    return 0;
}

int MyProperties::SendVISCACommand(MyVISCA* pVISCA, VISCA_COMMAND_TYPE type, const wxString& address, int port,
                                   unsigned char a1, unsigned char a2, unsigned char a3, unsigned char a4,
                                   unsigned char a5, unsigned char a6, unsigned char a7, unsigned char a8,
                                   unsigned char a9, unsigned char a10, unsigned char a11, unsigned char a12,
                                   unsigned char a13, unsigned char a14, unsigned char a15, unsigned char a16,
                                   unsigned char a17, unsigned char a18)
{
    const Args args = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18};
    return SendVISCACommand(pVISCA, type, address, port, args, nullptr);
}

bool MyProperties::HasCamera() const
{
    return m_pCurrentVISCA && !m_strCurrentAddress.empty();
}

wxString MyProperties::Camera() const
{
    return HasCamera() ? m_strCurrentAddress : wxString();
}

void MyProperties::Send(const wxString& camera, VISCA_COMMAND_TYPE type, const std::array<unsigned char, 18>& args,
                        Done done)
{
    SendToCamera(camera, type, args, std::move(done));
}

int MyProperties::SendToCamera(const wxString& address, VISCA_COMMAND_TYPE type,
                               const std::array<unsigned char, 18>& args, std::function<void(const VISCAResult&)> done)
{
    MyCameraInfo* info = m_records.Find(address);
    if (!info || !info->m_pVISCA)
        return -2;
    return SendVISCACommand(info->m_pVISCA, type, address, VISCA_CAMERA_PORT, args, std::move(done));
}

// ---------------------------------------------------------------------------
// Cameras: loading, reading, showing, freeing

MyProperties::ReadState MyProperties::GetReadState(const MyCameraInfo* info) const
{
    const int slot = const_cast<CameraRecords&>(m_records).SlotOf(info);
    return slot >= 0 ? m_readState[slot] : READ_NONE;
}

bool MyProperties::LoadValuesFromCamera(MyCameraSource* source)
{
    if (!source)
        return false;
    if (m_records.Count() >= CameraRecords::SLOTS) {
        SendLogMessage("No more camera");
        return false;
    }
    bool existed = false;
    MyCameraInfo* info = m_records.Attach(*source, existed);
    if (!info)
        return false;
    if (existed) {
        SendLogMessage("Properties info exits.");
        return true;
    }
    m_pCurrentVISCA = info->m_pVISCA;
    m_strCurrentAddress = info->m_strAddress;
    if (info->m_bLoaded)
        return true;
    StartReading(m_records.SlotOf(info));
    return true;
}

void MyProperties::StartReading(int slot)
{
    MyCameraInfo& info = m_records.At(slot);
    if (!m_pEngine || !info.m_pVISCA)
        return;
    const unsigned generation = m_records.Generation(slot);
    const std::string address = info.m_strAddress.utf8_string();
    const bool serial = IsSerial(info.m_pVISCA);
    m_readState[slot] = READ_IDENTIFYING;
    RefreshIfShown(info);
    if (!m_jobStop[slot])
        m_jobStop[slot] = std::make_shared<std::atomic<bool>>(false);
    const JobStop stop = m_jobStop[slot];

    auto sameCamera = [this, slot, generation]() { return m_records.Generation(slot) == generation; };
    StartIdentify(*m_pEngine, address, serial, info,
                  m_results.To<IdentifyOutcome>([this, slot, sameCamera, address, serial](const IdentifyOutcome& o) {
                      if (!sameCamera())
                          return; // the camera was unloaded meanwhile
                      MyCameraInfo& record = m_records.At(slot);
                      if (!o.answered) {
                          m_readState[slot] = READ_NOT_ANSWERING;
                          return RefreshIfShown(record);
                      }
                      if (o.identified) {
                          record.m_strModel = o.info.m_strModel;
                          record.m_strLensModel = o.info.m_strLensModel;
                          record.m_strROMVersion = o.info.m_strROMVersion;
                          record.m_bExtColor = o.info.m_bExtColor;
                          record.m_bHasTally = o.info.m_bHasTally;
                      }
                      StartReadBlock(*m_pEngine, address, serial, CameraBlock::Basic, record,
                                     m_results.To<ReadOutcome>([this, slot, sameCamera](const ReadOutcome& r) {
                                         if (!sameCamera())
                                             return;
                                         MyCameraInfo& rec = m_records.At(slot);
                                         if (r.ok)
                                             ApplyBlock(CameraBlock::Basic, r.info, rec);
                                         // Read, whether or not the basic block arrived.
                                         rec.m_bLoaded = true;
                                         m_readState[slot] = READ_DONE;
                                         if (r.ok && &rec == m_pLastInfo) {
                                             m_pButtonBasic->Select();
                                             ShowPage(0);
                                             m_pCurrentTab->m_savedInfo = rec;
                                         }
                                         if (&rec == m_pLastInfo)
                                             UpdateUI(rec.m_strAddress);
                                     }),
                                     reinterpret_cast<uintptr_t>(this));
                  }),
                  reinterpret_cast<uintptr_t>(this), stop);
}

void MyProperties::SetCameraOnline(const wxString& address, bool online)
{
    MyCameraInfo* info = m_records.Find(address);
    if (!info)
        return;
    const int slot = m_records.SlotOf(info);
    if (online && !info->m_bLoaded && m_readState[slot] == READ_NOT_ANSWERING)
        StartReading(slot);
}

void MyProperties::ShowInfoText(const MyCameraInfo& info)
{
    wxString model = info.m_strModel;
    switch (GetReadState(&info)) {
    case READ_IDENTIFYING:
        model = _("identifying...");
        break;
    case READ_NOT_ANSWERING:
        model = _("offline");
        break;
    default:
        break;
    }
    m_pInfoText->Clear();
    m_pInfoText->SetDefaultStyle(wxTextAttr(*wxYELLOW));
    m_pInfoText->AppendText(info.m_strAddress + "\n" + _("Model: ") + model + _(", ROM: ") + info.m_strROMVersion);
}

void MyProperties::RefreshIfShown(const MyCameraInfo& info)
{
    if (&info == m_pLastInfo)
        ShowInfoText(info);
}

bool MyProperties::UpdateUI(wxString address)
{
    MyCameraInfo* info = m_records.Find(address);
    if (!info)
        return false;
    m_strCurrentAddress = address;
    if (info->m_bLoaded) {
        Freeze();
        EnableUI(true);
        m_pCurrentInfo = info;
        m_pCurrentVISCA = info->m_pVISCA;
        m_pCurrentTab->UpdateCameraInfoUI(info, true);
        Thaw();
    } else {
        EnableUI(false);
        m_pCurrentInfo = info;
    }
    m_pLastInfo = info;
    // Written after the controls are enabled or disabled: disabling empties it.
    ShowInfoText(*info);
    return info->m_bLoaded;
}

void MyProperties::Reset(wxString& address)
{
    MyCameraInfo* info = m_records.Find(address);
    if (!info)
        return;
    // Its jobs first, so that none sends again once the engine has let the
    // camera go (a new link would probe an unloaded camera for ever).
    const int slot = m_records.SlotOf(info);
    if (slot >= 0 && m_jobStop[slot]) {
        m_jobStop[slot]->store(true);
        m_jobStop[slot].reset();
    }
    if (m_pEngine)
        m_pEngine->Forget(address.utf8_string(), IsSerial(info->m_pVISCA));
    // A menu step's stop still owed to the camera goes before it is let go.
    m_keypad.CameraUnloaded(address);
    // Nothing of the panel may point to the freed record or its transport.
    if (m_pCurrentInfo == info)
        m_pCurrentInfo = nullptr;
    if (m_pLastInfo == info)
        m_pLastInfo = nullptr;
    if (m_pCurrentVISCA == info->m_pVISCA) {
        m_pCurrentVISCA = nullptr;
        m_strCurrentAddress.clear();
    }
    m_readState[slot] = READ_NONE;
    m_records.Reset(address);
}

void MyProperties::SetLastSelectedCameraInfo(wxString address)
{
    if (m_pLastInfo && m_pLastInfo->m_strAddress == address)
        m_pLastInfo = nullptr;
}

// ---------------------------------------------------------------------------
// Pages

void MyProperties::ShowPage(int page)
{
    m_pSimpleBook->SetSelection(page);
    m_pCurrentTab = static_cast<MyControlTabBase*>(m_pSimpleBook->GetPage(page));
}

bool MyProperties::ReadBlock(MyCameraInfo* info, int block, int page)
{
    const int slot = m_records.SlotOf(info);
    if (slot < 0 || !m_pEngine || !info->m_pVISCA)
        return false;
    const unsigned generation = m_records.Generation(slot);
    const auto kind = static_cast<CameraBlock>(block);
    auto* tab = static_cast<MyControlTabBase*>(m_pSimpleBook->GetPage(page));
    tab->ShowReadStarted();
    StartReadBlock(*m_pEngine, info->m_strAddress.utf8_string(), IsSerial(info->m_pVISCA), kind, *info,
                   m_results.To<ReadOutcome>([this, slot, generation, kind, page, tab](const ReadOutcome& r) {
                       MyCameraInfo& record = m_records.At(slot);
                       if (m_records.Generation(slot) != generation || &record != m_pCurrentInfo)
                           tab->ShowReadResult(true, wxString()); // nothing to tell about another camera
                       if (m_records.Generation(slot) != generation)
                           return; // gone
                       if (!r.ok) {
                           // The page shows the values last read and says so; it stays usable.
                           if (&record != m_pCurrentInfo)
                               return;
                           if (m_pSimpleBook->GetSelection() == page) {
                               ShowPage(page);
                               m_pCurrentTab->UpdateCameraInfoUI(&record, false);
                           }
                           tab->ShowReadResult(false, VISCAOutcomeName(r.last.outcome));
                           return;
                       }
                       ApplyBlock(kind, r.info, record);
                       if (kind == CameraBlock::Color) {
                           for (int c = 0; c < 7; ++c) {
                               m_lastColorValues.gain[c] = record.m_nColorGain[c];
                               m_lastColorValues.hue[c] = record.m_nColorHue[c];
                           }
                           m_lastColorValues.chromaSuppress = record.m_nChromaSuppress;
                           m_lastColorValues.gammaOffset = record.m_nGammaOffset;
                           m_lastColorValues.valid = true;
                       }
                       if (&record != m_pCurrentInfo)
                           return;
                       tab->ShowReadResult(true, wxString());
                       if (m_pSimpleBook->GetSelection() == page) {
                           ShowPage(page);
                           m_pCurrentTab->m_savedInfo = record;
                           m_pCurrentTab->UpdateCameraInfoUI(&record, true);
                           m_pCurrentTab->Refresh();
                       }
                   }),
                   reinterpret_cast<uintptr_t>(this));
    return true;
}

bool MyProperties::RereadBlock(MyCameraInfo* info, CameraBlock block, int delayMs, std::function<void(bool)> done)
{
    const int slot = m_records.SlotOf(info);
    if (slot < 0 || !m_pEngine || !info->m_pVISCA)
        return false;
    const unsigned generation = m_records.Generation(slot);
    const std::string address = info->m_strAddress.utf8_string();
    const bool serial = IsSerial(info->m_pVISCA);
    auto finish = m_results.To<ReadOutcome>([this, slot, generation, block, done](const ReadOutcome& r) {
        if (m_records.Generation(slot) != generation)
            return;
        if (r.ok)
            ApplyBlock(block, r.info, m_records.At(slot));
        if (done)
            done(r.ok);
    });
    VISCAEngine* engine = m_pEngine;
    const uintptr_t owner = reinterpret_cast<uintptr_t>(this);
    const MyCameraInfo base = *info;
    if (!m_jobStop[slot])
        m_jobStop[slot] = std::make_shared<std::atomic<bool>>(false);
    const JobStop stop = m_jobStop[slot];
    engine->After(delayMs, [engine, address, serial, block, base, finish, owner, stop]() {
        if (!stop->load()) // not unloaded meanwhile
            StartReadBlock(*engine, address, serial, block, base, finish, owner);
    });
    return true;
}

bool MyProperties::LoadBasicInfo(MyCameraInfo* info)
{
    return ReadBlock(info, static_cast<int>(CameraBlock::Basic), 0);
}

bool MyProperties::LoadPresetInfo(MyCameraInfo* info)
{
    return ReadBlock(info, static_cast<int>(CameraBlock::Preset), 1);
}

bool MyProperties::LoadAdvancedInfo(MyCameraInfo* info)
{
    return ReadBlock(info, static_cast<int>(CameraBlock::Advanced), 2);
}

bool MyProperties::LoadColorInfo(MyCameraInfo* info)
{
    return ReadBlock(info, static_cast<int>(CameraBlock::Color), 3);
}

void MyProperties::OnButtonBasicPanel(wxCommandEvent& event)
{
    if (!m_pCurrentInfo || !m_pCurrentVISCA)
        return;
    m_pSimpleBook->SetSelection(0);
    LoadBasicInfo(m_pCurrentInfo);
}

void MyProperties::OnButtonPresetPanel(wxCommandEvent& event)
{
    ShowPage(1);
    if (m_pCurrentInfo)
        LoadPresetInfo(m_pCurrentInfo);
}

void MyProperties::OnButtonAdvancedPanel(wxCommandEvent& event)
{
    ShowPage(2);
    if (m_pCurrentInfo)
        LoadAdvancedInfo(m_pCurrentInfo);
}

void MyProperties::OnButtonColorPanel(wxCommandEvent& event)
{
    ShowPage(3);
    if (m_pCurrentInfo)
        LoadColorInfo(m_pCurrentInfo);
}

// ---------------------------------------------------------------------------
// Keypad

int MyProperties::TensChoice() const
{
    return wxAtoi(m_pKeypadCombo->GetValue());
}

void MyProperties::OnDigit(int digit)
{
    m_keypad.Key(digit, TensChoice());
}

void MyProperties::OnKeypad1(wxCommandEvent&)
{
    OnDigit(1);
}
void MyProperties::OnKeypad2(wxCommandEvent&)
{
    OnDigit(2);
}
void MyProperties::OnKeypad3(wxCommandEvent&)
{
    OnDigit(3);
}
void MyProperties::OnKeypad4(wxCommandEvent&)
{
    OnDigit(4);
}
void MyProperties::OnKeypad5(wxCommandEvent&)
{
    OnDigit(5);
}
void MyProperties::OnKeypad6(wxCommandEvent&)
{
    OnDigit(6);
}
void MyProperties::OnKeypad7(wxCommandEvent&)
{
    OnDigit(7);
}
void MyProperties::OnKeypad8(wxCommandEvent&)
{
    OnDigit(8);
}
void MyProperties::OnKeypad9(wxCommandEvent&)
{
    OnDigit(9);
}
void MyProperties::OnKeypad0(wxCommandEvent&)
{
    OnDigit(0);
}

void MyProperties::OnKeypadPreset(wxCommandEvent&)
{
    m_keypad.ChooseFunction(KeypadLogic::FUNCTION_PRESET);
}

void MyProperties::OnKeypadPattern(wxCommandEvent&)
{
    m_keypad.ChooseFunction(KeypadLogic::FUNCTION_PATTERN);
}

void MyProperties::OnKeypadSwing(wxCommandEvent&)
{
    m_keypad.ChooseFunction(KeypadLogic::FUNCTION_SWING);
}

void MyProperties::OnKeypadGroup(wxCommandEvent&)
{
    m_keypad.ChooseFunction(KeypadLogic::FUNCTION_GROUP);
}

void MyProperties::OnKeypadSet(wxCommandEvent&)
{
    m_keypad.Set();
}

void MyProperties::OnKeypadClear(wxCommandEvent& event)
{
    m_keypad.Clear();
    event.Skip();
}

void MyProperties::UpdateKeypad()
{
    m_keypad.UpdateLayout();
}

void MyProperties::SetKeypadFunction(int function)
{
    m_keypad.SetFunction(function);
}

bool MyProperties::HandleKeypadKey(int keyCode)
{
    int digit = -1;
    if (keyCode >= '0' && keyCode <= '9')
        digit = keyCode - '0';
    else if (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9)
        digit = keyCode - WXK_NUMPAD0;
    const bool enter = keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER;
    if (!m_bControlEnabled)
        return false;

    if (m_keypad.IsMenuLayout()) {
        // The menu keys sit on the digits; Enter is the menu's SET.
        if (enter)
            digit = KeypadLogic::DigitOfMenuKey(KeypadLogic::MENU_ENTER);
        if (digit < 0 || KeypadLogic::MenuKeyOfDigit(digit) < 0)
            return false;
        m_keypad.Key(digit, 0);
        return true;
    }
    if (digit >= 0) {
        if (m_typedNumber.length() >= 3)
            m_typedNumber.clear();
        m_typedNumber += wxString::Format("%d", digit);
        m_pKeypadNumber->SetValue(m_typedNumber + "_");
        return true;
    }
    if (keyCode == WXK_ESCAPE && !m_typedNumber.empty()) {
        m_typedNumber.clear();
        m_pKeypadNumber->SetValue(m_keypad.GetNumber().empty() ? _("NUMBER") : m_keypad.GetNumber());
        return true;
    }
    if (enter && !m_typedNumber.empty()) {
        const int n = wxAtoi(m_typedNumber);
        m_typedNumber.clear();
        m_pKeypadNumber->SetValue(m_keypad.GetNumber().empty() ? _("NUMBER") : m_keypad.GetNumber());
        m_keypad.Dispatch(n);
        return true;
    }
    return false;
}

/*
 * Builds a small progress dialog and turns both ways of dismissing it, the button and the window's
 * close box, into one cancel request. Whoever runs the write-back feeds it through ShowStep and
 * hears of a cancel through the callback. Neither path closes the dialog itself, so its owner must
 * take it down.
 */
#include "MyWriteBackDialog.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

MyWriteBackDialog::MyWriteBackDialog(wxWindow* parent, const wxString& camera, std::function<void()> onCancel)
    : wxDialog(parent, wxID_ANY, _("Please wait"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "writeBackProgress"),
      m_onCancel(std::move(onCancel))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, _("Processing")), 0, wxLEFT | wxRIGHT | wxTOP, 12);
    sizer->Add(new wxStaticText(this, wxID_ANY, camera), 0, wxLEFT | wxRIGHT | wxTOP, 12);
    m_pGauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(320, -1), wxGA_HORIZONTAL | wxGA_SMOOTH);
    sizer->Add(m_pGauge, 0, wxEXPAND | wxALL, 12);
    // The fixed width and wxST_NO_AUTORESIZE keep changing details from resizing the label; a
    // longer text ends in an ellipsis.
    m_pDetail = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(320, -1),
                                 wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    sizer->Add(m_pDetail, 0, wxEXPAND | wxLEFT | wxRIGHT, 12);
    m_pCancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    sizer->Add(m_pCancel, 0, wxALIGN_RIGHT | wxALL, 12);
    SetSizerAndFit(sizer);
    m_pCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); });
    // Closing the window asks for the same as Cancel; it goes once the write-back has ended.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // wxCloseEvent allows Veto only when CanVeto is true.
        if (event.CanVeto())
            event.Veto();
        Cancel();
    });
    CentreOnParent();
}

void MyWriteBackDialog::ShowStep(int progress, const wxString& detail)
{
    if (progress >= 0)
        m_pGauge->SetValue(progress);
    // After a cancel the gauge still moves, but the cancelling notice stays in place.
    if (!m_bCancelling)
        m_pDetail->SetLabel(detail);
}

int MyWriteBackDialog::GetProgress() const
{
    return m_pGauge->GetValue();
}

wxString MyWriteBackDialog::GetDetail() const
{
    return m_pDetail->GetLabel();
}

void MyWriteBackDialog::Cancel()
{
    if (m_bCancelling)
        return;
    // Set before the callback runs, so a second click or close returns above and the callback runs
    // once at most.
    m_bCancelling = true;
    m_pCancel->Enable(false);
    m_pDetail->SetLabel(_("Cancelling after the command on its way..."));
    if (m_onCancel)
        m_onCancel();
}

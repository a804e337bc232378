// The progress of a settings write-back: a small window over the column that
// shows how far the write-back has come as the camera's answers arrive, the
// setting last sent, and a Cancel button that stops the write-back once the
// command in flight is answered. It does not hold up anything: the write-back
// runs on the VISCA engine and the window is told each step.
#pragma once

#include <wx/dialog.h>

#include <functional>

class wxButton;
class wxGauge;
class wxStaticText;

class MyWriteBackDialog : public wxDialog {
public:
    // CAMERA names the camera in the window; ON_CANCEL is called once when the
    // operator cancels (the button, or closing the window).
    MyWriteBackDialog(wxWindow* parent, const wxString& camera, std::function<void()> onCancel);

    // The write-back has come to PROGRESS (0 to 100; -1: unchanged) and DETAIL was sent.
    void ShowStep(int progress, const wxString& detail);
    int GetProgress() const;
    wxString GetDetail() const;
    wxButton* GetCancelButton() const { return m_pCancel; }
    bool IsCancelling() const { return m_bCancelling; }

private:
    void Cancel();

    wxGauge* m_pGauge = nullptr;
    wxStaticText* m_pDetail = nullptr;
    wxButton* m_pCancel = nullptr;
    std::function<void()> m_onCancel;
    bool m_bCancelling = false;
};

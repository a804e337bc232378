// The serial connection dialog: which serial device, at which baud rate, and
// how many cameras are daisy-chained on it. Each device is shown with what the
// system says it is (a USB adapter's name), beside its path.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxChoice;
class wxTextCtrl;

class MySerialPort : public wxDialog {
public:
    MySerialPort(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                 long style);

    // Appends each device path to the device choice; the first is chosen.
    void SetSerialName(wxArrayString& names);
    // The same with a description for each path (empty: the path alone).
    void SetSerialName(wxArrayString& names, const wxArrayString& descriptions);

    // OK: takes the chosen device, baud rate and number of cameras; the dialog
    // then ends with wxID_OK. Cancel: the dialog ends with wxID_CANCEL.
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    // What OK took: the device path, 9600 or 38400, and the number of cameras
    // (0 when the text is not a number).
    const wxString& GetSerialName() const { return m_strSerialName; }
    int GetBaudRate() const { return m_nBaudRate; }
    int GetCameraCount() const { return m_nCameraCount; }

    wxChoice* GetPortChoice() const { return m_pPort; }
    wxChoice* GetBaudChoice() const { return m_pBaud; }
    wxTextCtrl* GetCameraCountCtrl() const { return m_pCount; }
    // The device path of the choice's item ITEM.
    wxString GetDevicePath(int item) const;

private:
    wxString m_strSerialName;
    int m_nBaudRate = 9600;
    int m_nCameraCount = 0;

    wxChoice* m_pPort = nullptr;
    wxChoice* m_pBaud = nullptr;
    wxTextCtrl* m_pCount = nullptr;
    // The path of every item of the device choice (its label may say more).
    wxArrayString m_paths;
};

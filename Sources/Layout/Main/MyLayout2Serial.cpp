// The main frame's serial connection: the dialog that adds the cameras of a
// serial line to the camera list, and the lines the checked serial cameras
// share. A line opens (through the VISCA engine) when the first of its
// cameras is checked and closes when the last is unchecked, on Refresh and
// when the window closes. A device that fails while in use is reported and
// its cameras are shown as not answering; checking one of them again once the
// device is back opens the line again.
#include "MyLayout2.h"

#include "AppLog.h"
#include "MyListCtrl.h"
#include "MySerialPort.h"
#include "SerialDevice.h"

#include <wx/msgdlg.h>

namespace {

// How often the checked serial lines are looked at.
constexpr int kSerialWatchMs = 250;

wxString Text(const std::string& s)
{
    return wxString::FromUTF8(s.c_str());
}

// The address of a serial camera is the device path, a colon and the camera's number; cameras with
// the same device part share one line.
std::string DeviceOf(const MyCameraSource& camera)
{
    return SerialLineUsers::DeviceOf(camera.m_strIPAddress.utf8_string());
}

} // namespace

void MyLayout2::OnSerialPort(wxCommandEvent& event)
{
    const SerialDeviceList list = ListSerialDevices();
    if (list.devices.empty()) {
        wxMessageBox(list.enumerated ? _("Could not get path for serial port.") : _("No serial ports were found."),
                     _("Message"));
        return;
    }
    wxArrayString names, descriptions;
    for (const SerialDeviceInfo& device : list.devices) {
        // Both arrays are filled in step, so an index means the same device in each.
        names.Add(Text(device.path));
        descriptions.Add(Text(device.description));
    }

    MySerialPort dialog(this, -1, _("Connect to a serial port."), wxDefaultPosition, wxSize(600, 300),
                        wxDEFAULT_DIALOG_STYLE);
    dialog.SetSerialName(names, descriptions);
    // Cancelling, or leaving the name empty, keeps the earlier path and baud rate.
    if (dialog.ShowModal() != wxID_OK || dialog.GetSerialName().empty())
        return;

    // Also the fallback for OpenSerialPort and CloseSerialPort when they get an empty device.
    m_strSerialPath = dialog.GetSerialName();
    m_nSerialBaud = dialog.GetBaudRate();
    const std::string device = m_strSerialPath.utf8_string();
    // A line in use keeps its present speed, so the operator is told which rate still applies
    // before the new one is handed over.
    if (m_serialLines.Users(device) > 0 && m_serialLines.Baud(device) != m_nSerialBaud)
        SendLogMessage(wxString::Format("The serial port %s stays at %d baud until its cameras are unchecked.",
                                        m_strSerialPath, m_serialLines.Baud(device)));
    m_serialLines.SetBaud(device, m_nSerialBaud);

    for (int n = 1; n <= dialog.GetCameraCount(); n++) {
        MyCameraSource camera;
        camera.m_nConnectionType = CONNECTION_SERIAL;
        camera.m_nCameraNumber = n;
        // For /dev/ttyUSB0 and n = 2 this gives "/dev/ttyUSB0:2". The number keeps the addresses
        // on one line distinct, and RestoreStation reads it back from behind the last colon.
        camera.m_strName = wxString::Format("%s:%d", m_strSerialPath, n);
        camera.m_strIPAddress = camera.m_strName;
        camera.m_strURL = camera.m_strName;
        // A full table ends the loop, while a duplicate does not: asking for four cameras when 1
        // and 2 are listed still adds 3 and 4.
        if (AddSourceItem(&camera, n) == CameraTable::ADD_FULL)
            break;
    }
}

// Takes one share of the line and returns 1, or returns 0 after reporting why not. Each success
// must be matched by one CloseSerialPort, or the line stays open after its last camera is
// unchecked.
int MyLayout2::OpenSerialPort(const wxString& device)
{
    const wxString path = device.empty() ? m_strSerialPath : device;
    if (path.empty())
        return 0;
    const SerialLineUsers::OpenResult result = m_serialLines.Acquire(path.utf8_string());
    if (!result.Ok()) {
        const wxString text = Text(SerialLineUsers::OpenFailureText(path.utf8_string(), result.error, result.reason));
        SendLogMessage(text);
        wxMessageBox(text, _("Error"), wxOK | wxICON_ERROR, this);
        return 0;
    }
    if (result.how == SerialLineUsers::How::Opened)
        SendLogMessage(
            wxString::Format("Serial port %s open at %d baud.", path, m_serialLines.Baud(path.utf8_string())));
    // The device came back after a failure, so the other checked cameras on the line need the new
    // descriptor and their online state again.
    if (result.how == SerialLineUsers::How::Reopened) {
        SendLogMessage(wxString::Format("Serial port %s is open again.", path));
        ShowSerialLineState(path, true);
    }
    // Starting a running wxTimer would restart its interval, so opening another line leaves it
    // alone.
    if (!m_serialWatch.IsRunning())
        m_serialWatch.Start(kSerialWatchMs);
    return 1;
}

// Gives back one share and returns how many are left: with three cameras checked, unchecking one
// returns 2 and the line stays open. A line without users also returns 0, but logs nothing.
int MyLayout2::CloseSerialPort(const wxString& device)
{
    const wxString path = device.empty() ? m_strSerialPath : device;
    const std::string line = path.utf8_string();
    if (m_serialLines.Users(line) == 0)
        return 0;
    const int left = m_serialLines.Release(line);
    if (left == 0)
        SendLogMessage(wxString::Format("Serial port %s closed.", path));
    // One timer watches all the lines, so it runs on while another line is in use.
    if (!m_serialLines.InUse())
        m_serialWatch.Stop();
    return left;
}

// Closes the lines however many cameras still share them, unlike CloseSerialPort, which counts
// down.
void MyLayout2::CloseSerialPorts()
{
    m_serialLines.CloseAll();
    m_serialWatch.Stop();
}

bool MyLayout2::LoadSerialLine(MyCameraSource& camera)
{
    // Cleared first, so a network camera or a refused line leaves 0, the value used here for no
    // descriptor.
    camera.m_nSerialFd = 0;
    if (camera.m_nConnectionType != CONNECTION_SERIAL)
        return true;
    const wxString device = Text(DeviceOf(camera));
    if (!OpenSerialPort(device))
        return false;
    // A negative descriptor is stored as 0 as well.
    camera.m_nSerialFd = std::max(0, m_serialLines.Descriptor(device.utf8_string()));
    return true;
}

void MyLayout2::UnloadSerialLine(MyCameraSource& camera)
{
    if (camera.m_nConnectionType != CONNECTION_SERIAL)
        return;
    // Does the counting; the device closes when this camera held the last share.
    CloseSerialPort(Text(DeviceOf(camera)));
    camera.m_nSerialFd = 0;
}

void MyLayout2::ShowSerialLineState(const wxString& device, bool online)
{
    const std::string line = device.utf8_string();
    const int fd = std::max(0, m_serialLines.Descriptor(line));
    for (int row = 0; row < m_cameras.Count(); row++) {
        MyCameraSource& camera = *m_cameras.At(row);
        if (camera.m_nConnectionType != CONNECTION_SERIAL || DeviceOf(camera) != line)
            continue;
        // Unchecked cameras hold no share of the line, so their descriptor is left alone, but
        // their online state below still follows the device.
        if (row < m_pCameraList->GetItemCount() && m_pCameraList->IsItemChecked(row))
            camera.m_nSerialFd = online ? fd : 0;
        SetCameraState(camera.m_strIPAddress, true, online);
    }
}

void MyLayout2::OnSerialWatch(wxTimerEvent& event)
{
    // Each line that failed is reported and its cameras go offline with descriptor 0. Their marks
    // stay, which is why the message asks to uncheck and check one.
    for (const std::string& line : m_serialLines.TakeLost()) {
        const wxString device = Text(line);
        SendLogMessage(wxString::Format("The serial port %s stopped working: its cameras cannot be controlled. "
                                        "Connect it again, then uncheck and check one of its cameras.",
                                        device));
        ShowSerialLineState(device, false);
    }
    if (!m_serialLines.InUse())
        m_serialWatch.Stop();
}

// ui-bench-bare: the smallest wxWidgets program with a frame, built with the
// same toolkit as the station, that ui-bench compares the station with.
// Without arguments it shows its frame ("ui-bench bare frame") until it is
// ended; with --pings SECONDS it pings its GUI thread for that long (see
// GuiPing.h), prints "bare-pings TICKS LONGEST_MS OVER_16" and exits.
#include "GuiPing.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <cstdio>
#include <memory>

class BareApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "ui-bench bare frame", wxDefaultPosition, wxSize(1024, 768));
        frame->Show();
        if (argc == 3 && argv[1] == "--pings") {
            double seconds = 0;
            if (!argv[2].ToCDouble(&seconds) || seconds <= 0)
                return false;
            // The ping begins once the frame has settled, as the station's does.
            m_ping = std::make_unique<GuiPing>();
            m_begin.Bind(wxEVT_TIMER, [this, seconds](wxTimerEvent&) {
                m_ping->Start();
                m_end.StartOnce((int)(seconds * 1000));
            });
            m_begin.StartOnce(1000);
            m_end.Bind(wxEVT_TIMER, [this, frame](wxTimerEvent&) {
                m_ping->Stop();
                printf("bare-pings %zu %.2f %zu\n", m_ping->Ticks().size(), m_ping->Longest().late,
                       m_ping->LaterThan(16).size());
                fflush(stdout);
                frame->Destroy();
            });
        }
        return true;
    }

private:
    std::unique_ptr<GuiPing> m_ping;
    wxTimer m_begin, m_end;
};

wxIMPLEMENT_APP(BareApp);

#include "MyApp.h"
#include "PanelLook.h"

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    // The private fonts go into the font configuration before the toolkit
    // starts, which then reads them with the system's own at once;
    // MyApp::OnInit finds them loaded.
    LoadPanelFontsBeforeToolkit();
    return wxEntry(argc, argv);
}

// Only a camera's IP address or host name goes to the browser.
#include "WebPage.h"

#include <gtest/gtest.h>

namespace {

struct WebCase {
    const char* address;
    bool serial;
    const char* url; // nullptr: refused
};

class WebPage : public ::testing::TestWithParam<WebCase> {};

TEST_P(WebPage, AddressGivesThePageOrNothing)
{
    const WebCase& c = GetParam();
    // The result starts non-empty so that a refusal must clear it: for a null url the last check
    // expects an empty string, and text left as "untouched" would fail.
    wxString url = "untouched";
    const bool ok = CameraWebPageURL(c.address, c.serial, url);
    EXPECT_EQ(ok, c.url != nullptr) << c.address;
    EXPECT_EQ(url, c.url ? wxString(c.url) : wxString()) << c.address;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebPage,
    ::testing::Values(WebCase{"192.168.0.10:5961", false, "http://192.168.0.10"},
                      WebCase{"192.168.0.10", false, "http://192.168.0.10"},
                      WebCase{"cam-1.studio.local:5961", false, "http://cam-1.studio.local"},
                      WebCase{"/dev/ttyUSB0:81", true, nullptr}, WebCase{"", false, nullptr},
                      WebCase{":5961", false, nullptr}, WebCase{"evil host", false, nullptr},
                      WebCase{"file:///etc/passwd", false, nullptr}, WebCase{"javascript:alert(1)", false, nullptr},
                      WebCase{"10.0.0.1/admin", false, nullptr}, WebCase{"10.0.0.1:80@evil.example", false, nullptr},
                      WebCase{"10.0.0.1:5961 --new-window", false, nullptr}, WebCase{"999.1.1.1", false, nullptr},
                      WebCase{"-cam.local", false, nullptr}, WebCase{"cam..local", false, nullptr},
                      WebCase{"cam;rm -rf", false, nullptr}));

} // namespace

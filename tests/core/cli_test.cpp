// Runs the command-line tool as a user would and checks its output lines.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Holds the exit status, the raw standard output, and the key=value lines of that output split
// into a map.
struct Result {
    int status;
    std::string out;
    std::map<std::string, std::string> values;
};

// Builds a shell command line, so arguments and input are subject to shell quoting. Input also
// serves as printf's format string, which is why callers write \\n: the shell receives \n and
// printf makes the line break.
Result RunCli(const std::string& args, const std::string& input = "")
{
    // Error text is dropped, so the tests see standard output alone.
    std::string cmd = std::string(TAVLIN_VISCA_CLI) + " " + args + " 2>/dev/null";
    if (!input.empty())
        cmd = "printf '" + input + "' | " + cmd;
    Result r{};
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 512> buf;
    // A line longer than the buffer arrives in pieces, and appending them joins it again.
    while (fgets(buf.data(), buf.size(), p))
        r.out += buf.data();
    int st = pclose(p);
    // With piped input the shell reports the status of the last command, which is the tool and not
    // printf.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::istringstream ss(r.out);
    for (std::string line; std::getline(ss, line);) {
        // Splitting at the first equals sign keeps later ones in the value. Lines without one
        // remain only in the raw output.
        auto eq = line.find('=');
        if (eq != std::string::npos)
            r.values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return r;
}

TEST(Cli, Commands)
{
    struct Case {
        const char* args;
        const char* key;
        const char* value;
    } cases[] = {
        {"encode COM_ZOOM_TELE 5 --seq 3", "datagram", "01 00 00 06 00 00 00 03 81 01 04 07 25 ff"},
        {"encode 0x060003 5", "message", "81 01 04 07 25 ff"},
        {"encode INQ_ZOOM_POSITION", "datagram", "01 10 00 05 00 00 00 00 81 09 04 47 ff"},
        {"decode 01 11 00 03 00 00 00 03 90 41 ff", "class", "acknowledge"},
        {"decode 9042ff", "socket", "2"},
        {"decode 90 61 41 ff", "error_code", "41"},
        {"decode 01 10 00 05 00 00 00 00 81 09 04 47 ff", "class", "not-a-reply"},
        {"decode 90 50 01 02 03 04 ff", "get_value4_hex", "0x01020304"},
        {"decode 90 50 fe ff", "get_value", "-2"},
        {"identify 90 50 00 20 06 10 01 23 02 ff", "m_strModel", "ZX-24"},
        {"identify 90 50 00 20 08 09 01 23 02 ff", "m_bHasTally", "0"},
        {"decode-block advanced 90 50 00 85 00 00 00 00 00 00 00 00 00 00 00 ff", "m_nGammaOffset", "-5"},
        {"decode-block basic 90 50 00 00 00 00 00 00 0f 0f 00 00 00 00 00 ff", "m_nExpComp", "-1"},
        {"decode-block color-hue 90 50 01 02 03 04 05 06 07 08 09 0a 0b c1 ad ff", "m_nColorHue[6]", "221"},
    };
    for (const Case& c : cases) {
        Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 0) << c.args;
        // Indexing the map with an absent key yields an empty string, so a missing output line
        // shows up as a mismatch.
        EXPECT_EQ(r.values[c.key], c.value) << c.args << "\n" << r.out;
    }
}

TEST(Cli, ErrorsExitNonZero)
{
    for (const char* args :
         {"encode 0x0F0017", "encode NO_SUCH_COMMAND", "encode COM_ZOOM_TELE 300", "decode zz",
          "decode 01 11 00 10 00 00 00 00 90 41 ff", "identify 90 50 ff", "decode-block basic 90 50 ff",
          "decode-block sideways 90 50 ff", "settings-read /nonexistent/file.txt", "frobnicate"}) {
        Result r = RunCli(args);
        EXPECT_NE(r.status, 0) << args;
        // A failing command must print nothing on standard output, not even partial results.
        EXPECT_EQ(r.out, "") << args;
    }
}

TEST(Cli, SettingsWriteThenRead)
{
    // A writable array, because mkstemp replaces the X characters in place.
    char path[] = "/tmp/tavlin-cli-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Only the unique name is needed; the tool opens the file itself by path.
    close(fd);
    Result w = RunCli(std::string("settings-write ") + path, "m_nPanPos=252641280\\nm_bBLC=1\\nm_nPresetSpeed=-3\\n");
    EXPECT_EQ(w.status, 0);
    std::ifstream in(path, std::ios::binary);
    std::string first;
    std::getline(in, first);
    // The file uses its own key, PAN_POS, and not the member name given as input.
    EXPECT_EQ(first, "PAN_POS            252641280");
    Result r = RunCli(std::string("settings-read ") + path);
    EXPECT_EQ(r.status, 0);
    // Three values were written but 35 come back; m_bWDR, which was not given, reads 0.
    EXPECT_EQ(r.values.size(), 35u);
    EXPECT_EQ(r.values["m_nPanPos"], "252641280");
    EXPECT_EQ(r.values["m_bBLC"], "1");
    EXPECT_EQ(r.values["m_bWDR"], "0");
    EXPECT_EQ(r.values["m_nPresetSpeed"], "-3");
    // An array element is refused as a settings key.
    EXPECT_NE(RunCli(std::string("settings-write ") + path, "m_nColorGain[0]=1\\n").status, 0);
    std::remove(path);
}

} // namespace

// The station file and the preset store on a real disk, in a folder of each
// test's own: what is written is read back, a bad file is set aside with a
// message and nothing is lost, and no address reaches outside the store.
#include "PresetStore.h"
#include "SafeFile.h"
#include "StationFile.h"
#include "StationWriter.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

// Every test gets an object of this fixture to itself, so m_dir is never shared between tests. If
// SetUp fails, GoogleTest skips the test body but still runs TearDown; m_dir is empty then and rm
// gets an empty name, which removes nothing.
class Folder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen letters over the X's in place, so this has to be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/tavlin-store-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    // The stream is a temporary that is destroyed at the end of the statement, so the text is on
    // its way out of the program and the file closed before the caller's next line reads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // Lists one folder without descending. Names that start with a dot are left out, which drops
    // "." and ".." but would also hide any dot file. The names are sorted because readdir promises
    // no order, and a folder that cannot be opened gives an empty list.
    std::vector<std::string> Files(const std::string& dir) const
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.')
                    names.push_back(e->d_name);
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_dir;
};

// One camera on the network, one on a serial line and one that keeps its defaults apart from
// address and name. The tiles run against the list order (camera 0 has tile 2, camera 1 has tile
// 0), so a tile taken from the position in the list would show.
StationState Sample()
{
    StationState s;
    StationCamera ip;
    ip.address = "10.0.0.20:5961";
    ip.name = "CAM A (Stage)";
    ip.url = "10.0.0.20:5961";
    ip.checked = true;
    ip.tile = 2;
    ip.transport = "raw-tcp";
    ip.port = 5678;
    StationCamera serial;
    serial.address = "/dev/ttyUSB0:3";
    serial.name = "/dev/ttyUSB0:3";
    serial.serial = true;
    serial.baud = 38400;
    serial.checked = true;
    serial.tile = 0;
    StationCamera seen;
    seen.address = "10.0.0.21:5961";
    seen.name = "CAM B";
    s.cameras = {ip, serial, seen};
    // Filled by position; the fourth value is the width that the tests read back.
    s.window = {true, 40, 30, 1600, 1000, true};
    s.addressPane = false;
    s.logPane = true;
    s.highQuality = true;
    return s;
}

TEST_F(Folder, TheStationFileIsReadBackAsItWasWritten)
{
    // None of these three folders exists yet, so the write has to make the missing parents as
    // well.
    const std::string path = StationFilePath(m_dir + "/not/yet/there");
    std::string error;
    ASSERT_TRUE(WriteStationFile(path, Sample(), error)) << error;
    EXPECT_EQ(Files(m_dir + "/not/yet/there"), std::vector<std::string>{"station.json"}) << "no new file left over";

    StationState read;
    std::string message;
    ASSERT_EQ(ReadStationFile(path, read, message), StationRead::Read) << message;
    // This compares two serialised texts, so a field that StationToJson left out would be missing
    // on both sides and go unnoticed. The checks below compare single fields with plain values for
    // that reason.
    EXPECT_EQ(StationToJson(read), StationToJson(Sample()));
    ASSERT_EQ(read.cameras.size(), 3u);
    EXPECT_EQ(read.cameras[0].transport, "raw-tcp");
    EXPECT_EQ(read.cameras[0].port, 5678);
    EXPECT_EQ(read.cameras[0].tile, 2);
    EXPECT_TRUE(read.cameras[1].serial);
    EXPECT_EQ(read.cameras[1].baud, 38400);
    EXPECT_FALSE(read.cameras[2].checked);
    // Sample never sets this tile, so -1 is the default of a camera without one, and it has to
    // survive the round trip.
    EXPECT_EQ(read.cameras[2].tile, -1);
    EXPECT_TRUE(read.window.known);
    EXPECT_TRUE(read.window.maximised);
    EXPECT_EQ(read.window.width, 1600);
    EXPECT_FALSE(read.addressPane);
    EXPECT_TRUE(read.highQuality);

    // No file: a fresh station, nothing made.
    StationState fresh;
    EXPECT_EQ(ReadStationFile(m_dir + "/none.json", fresh, message), StationRead::NoFile);
    EXPECT_TRUE(fresh.cameras.empty());
    EXPECT_TRUE(fresh.logPane);
}

// Each case is a text that has to be refused for a different reason, from broken JSON to a single
// value of the wrong type or range. One bad field is enough to set the whole file aside; no part
// of it is taken over.
TEST_F(Folder, AFileThatCannotBeReadIsSetAsideAndTheStationStartsFresh)
{
    const struct {
        const char* what;
        const char* text;
        // A part of the message that the reader has to give, not the whole of it.
        const char* why;
    } cases[] = {
        {"not JSON", "{\"version\": 1, \"cameras\": [", "parse error"},
        {"not an object", "[1, 2]", "not a station file"},
        {"no version", "{\"cameras\": []}", "no version"},
        {"a newer version", "{\"version\": 7, \"cameras\": []}", "newer station (version 7)"},
        {"a string for a number", "{\"version\": 1, \"cameras\": [{\"address\": \"a\", \"tile\": \"two\"}]}",
         "type_error"},
        {"a number for a flag", "{\"version\": 1, \"highQuality\": 1}", "type_error"},
        {"cameras not a list", "{\"version\": 1, \"cameras\": {\"address\": \"a\"}}", "type_error"},
        {"a camera without an address", "{\"version\": 1, \"cameras\": [{\"name\": \"x\"}]}", "without an address"},
        {"a port out of range", "{\"version\": 1, \"cameras\": [{\"address\": \"a\", \"port\": 70000}]}",
         "port 70000 is out of range"},
    };
    for (const auto& c : cases) {
        // The loop variable is a reference into the array, so its address minus the start is the
        // index: the first case uses folder "0", the second "1". With a copy the subtraction would
        // mean nothing. A folder for each case keeps the set-aside files apart.
        const std::string dir = m_dir + "/" + std::to_string(&c - cases);
        ASSERT_TRUE(MakeDirectories(dir));
        const std::string path = StationFilePath(dir);
        Write(path, c.text);
        // The state starts out filled, so the empty camera list and the address pane being back on
        // prove that the reader reset it, not that it was left alone.
        StationState state = Sample();
        std::string message;
        EXPECT_EQ(ReadStationFile(path, state, message), StationRead::SetAside) << c.what;
        EXPECT_TRUE(state.cameras.empty()) << c.what;
        EXPECT_TRUE(state.addressPane) << c.what;
        EXPECT_NE(message.find(c.why), std::string::npos) << c.what << ": " << message;
        // Kept under another name, byte for byte; the station's own name is free.
        const std::vector<std::string> files = Files(dir);
        // One file in all means that the bad file was renamed, not copied: station.json itself
        // must be gone.
        ASSERT_EQ(files.size(), 1u) << c.what;
        // rfind with position 0 can match only at the start, so this asks whether the name begins
        // with the prefix. What follows the prefix is left open.
        EXPECT_EQ(files[0].rfind("station.json.bad-", 0), 0u) << files[0];
        EXPECT_NE(message.find(files[0]), std::string::npos) << message;
        std::string kept;
        ASSERT_TRUE(ReadWholeFile(dir + "/" + files[0], kept));
        EXPECT_EQ(kept, c.text) << c.what;
    }
}

// The new content goes to station.json.new first, so blocking that name stops the write before the
// old file is touched.
TEST_F(Folder, AFailedWriteLeavesTheOldFile)
{
    const std::string path = StationFilePath(m_dir);
    std::string error;
    ASSERT_TRUE(WriteStationFile(path, Sample(), error)) << error;
    std::string before;
    ASSERT_TRUE(ReadWholeFile(path, before));
    // The new file's name is taken by a folder: the write cannot happen.
    ASSERT_EQ(mkdir((path + ".new").c_str(), 0700), 0);
    StationState other;
    // The state offered here is a default one and differs from Sample, so equal bytes before and
    // after show that none of it reached the file.
    EXPECT_FALSE(WriteStationFile(path, other, error));
    EXPECT_NE(error.find("station.json.new"), std::string::npos) << error;
    std::string after;
    ASSERT_TRUE(ReadWholeFile(path, after));
    EXPECT_EQ(after, before);
}

// A station told apart from others by its window's width; with CAMERAS
// cameras its file can be made larger than a pipe holds.
StationState Numbered(int n, int cameras = 1)
{
    StationState s;
    s.window = {true, 0, 0, n, 600, false};
    for (int i = 0; i < cameras; i++) {
        StationCamera c;
        c.address = "10.0.0." + std::to_string(i % 250) + ":" + std::to_string(5961 + i);
        c.name = "CAM " + std::to_string(i);
        s.cameras.push_back(c);
    }
    return s;
}

// Every outcome the writer reports, from its thread.
struct Outcomes {
    // The callback keeps a pointer to this object and runs on the writer's thread, so the Outcomes
    // must outlive the writer. The tests declare it first, which makes it the last to be
    // destroyed.
    StationWriter::Done Listener()
    {
        return [this](const StationWriter::Outcome& o) {
            std::lock_guard<std::mutex> lock(mutex);
            seen.push_back(o);
        };
    }
    // Returns a copy made under the lock, so the caller can look through it while the writer's
    // thread adds more.
    std::vector<StationWriter::Outcome> Seen()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }
    std::mutex mutex;
    std::vector<StationWriter::Outcome> seen;
};

// The width of the window in the station file at PATH; -1 without a file.
int WrittenWidth(const std::string& path)
{
    std::string text, why;
    StationState s;
    // A file that is there but does not parse also gives -1.
    if (!ReadWholeFile(path, text) || !StationFromJson(text, s, why))
        return -1;
    return s.window.width;
}

// State 1 is held in the middle of its write while 2, 3 and 4 are saved. Each newer state replaces
// the one waiting, so once state 1 has been read and has failed, only state 4 is left to write.
TEST_F(Folder, TheWriterWritesOnlyTheNewestOfTheWaitingStatesAndFlushWaitsForIt)
{
    const std::string path = StationFilePath(m_dir);
    // The writer's new file is a FIFO: writing the first state waits for this
    // test to read it, and fails then (a FIFO cannot be flushed to a disk).
    const std::string fresh = path + ".new";
    // The FIFO has to be there before the first Save, or the writer would make an ordinary file
    // and finish at once.
    ASSERT_EQ(mkfifo(fresh.c_str(), 0600), 0);
    const StationState first = Numbered(1, 2000);
    // The writer blocks when the pipe is full. A state that fitted into the pipe could be finished
    // before states 2 to 4 were saved, and the count of outcomes would depend on timing.
    ASSERT_GT(StationToJson(first).size(), 256u * 1024) << "larger than a pipe holds";

    Outcomes outcomes;
    StationWriter writer(path, outcomes.Listener());
    // Save returns a running number that starts at 1, and the outcome of that state carries the
    // same number.
    EXPECT_EQ(writer.Save(first), 1u);
    // Open returns once the writer has opened the FIFO: the first state is
    // being written, and stays so until it is read.
    const int fd = open(fresh.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // These calls must return while the writer is still stuck on the FIFO. Nobody reads it until
    // the thread below starts, so a Save that waited for the disk would hang the test here.
    for (int n = 2; n <= 4; n++)
        EXPECT_EQ(writer.Save(Numbered(n)), (uint64_t)n);

    std::string drained;
    // Flush blocks this thread until the writer is done, and the writer cannot go on until someone
    // empties the pipe. The reading therefore needs a thread of its own, or both sides would wait
    // for ever.
    std::thread reader([&] {
        char buf[8192];
        // read gives 0 once the writer has closed its end, which ends the loop.
        for (ssize_t k; (k = read(fd, buf, sizeof buf)) > 0;)
            drained.append(buf, k);
        close(fd);
    });
    writer.Flush();
    EXPECT_EQ(WrittenWidth(path), 4) << "on the disk when Flush returns";
    // The reader fills drained without a lock, so it may be looked at only after the join.
    reader.join();
    // The whole text came through, so state 1 failed after its last byte was written and not
    // halfway.
    EXPECT_EQ(drained, StationToJson(first));

    const std::vector<StationWriter::Outcome> seen = outcomes.Seen();
    ASSERT_EQ(seen.size(), 2u) << "states 2 and 3 are never written";
    EXPECT_EQ(seen[0].number, 1u);
    EXPECT_FALSE(seen[0].written);
    EXPECT_NE(seen[0].error.find("cannot write " + fresh), std::string::npos) << seen[0].error;
    EXPECT_EQ(seen[1].number, 4u);
    EXPECT_TRUE(seen[1].written) << seen[1].error;
    // The FIFO is gone too, although the write through it failed.
    EXPECT_EQ(Files(m_dir), std::vector<std::string>{"station.json"});
}

TEST_F(Folder, TheWriterReportsAFailedWriteAndGoesOn)
{
    // The station's folder is taken by a file.
    const std::string folder = m_dir + "/taken";
    Write(folder, "not a folder");
    const std::string path = StationFilePath(folder);
    Outcomes outcomes;
    StationWriter writer(path, outcomes.Listener());
    writer.Save(Numbered(1));
    // Flush has to return after a failed write as well, with the outcome already reported; the
    // count below relies on both.
    writer.Flush();
    ASSERT_EQ(outcomes.Seen().size(), 1u);
    EXPECT_FALSE(outcomes.Seen()[0].written);
    EXPECT_NE(outcomes.Seen()[0].error.find("cannot make the folder " + folder), std::string::npos)
        << outcomes.Seen()[0].error;

    // With the file out of the way the same writer must succeed, so a failure is not remembered
    // and the folder is tried again for the next state.
    ASSERT_EQ(unlink(folder.c_str()), 0);
    writer.Save(Numbered(2));
    writer.Flush();
    ASSERT_EQ(outcomes.Seen().size(), 2u);
    EXPECT_TRUE(outcomes.Seen()[1].written) << outcomes.Seen()[1].error;
    EXPECT_EQ(WrittenWidth(path), 2);
}

// There is no Flush here: the end of the inner block destroys the writer, and its destructor has
// to write the waiting state before it returns. How many of states 1 to 4 reach the disk depends
// on timing, so only the last is checked.
TEST_F(Folder, TheWriterWritesTheLastStateBeforeItEnds)
{
    const std::string path = StationFilePath(m_dir);
    {
        StationWriter writer(path);
        for (int n = 1; n <= 5; n++)
            writer.Save(Numbered(n, 50));
    }
    EXPECT_EQ(WrittenWidth(path), 5);
}

// The times are passed in, so the test never sleeps. Changes come at 0, 100 and so on up to 900
// ms, and the write is due 500 ms after the last one: not at 1300, but at 1400.
TEST(SaveDebounce, OneWriteAfterABurstOfChanges)
{
    using namespace std::chrono;
    SaveDebounce debounce(milliseconds(500));
    const auto t0 = SaveDebounce::Clock::now();
    // Without a change nothing is ever due.
    EXPECT_FALSE(debounce.Due(t0));
    for (int i = 0; i < 10; i++)
        debounce.Changed(t0 + milliseconds(100 * i));
    EXPECT_FALSE(debounce.Due(t0 + milliseconds(1300))) << "500 ms after the last change, not the first";
    EXPECT_TRUE(debounce.Due(t0 + milliseconds(1400)));
    EXPECT_FALSE(debounce.Due(t0 + milliseconds(5000))) << "once";
}

TEST(StationDirectory, FollowsXdgConfigHomeThenHome)
{
    const char* xdg = getenv("XDG_CONFIG_HOME");
    // A copy, because the text getenv points to may not survive the setenv calls below. The
    // pointer itself is used later only to tell set from unset.
    const std::string savedXdg = xdg ? xdg : "";
    setenv("XDG_CONFIG_HOME", "/x/conf", 1);
    EXPECT_EQ(StationDirectory(), "/x/conf/tavlin");
    setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored
    // Makes sure that HOME has a value, since the expected path below is built from it.
    setenv("HOME", getenv("HOME") ? getenv("HOME") : "/root", 1);
    EXPECT_EQ(StationDirectory(), std::string(getenv("HOME")) + "/.config/tavlin");
    // The environment belongs to the whole process, so later tests would see a value left behind.
    // A variable that was set but empty is put back as empty, and one that was not set is removed.
    if (xdg)
        setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST_F(Folder, PresetsKeepTheirNamesAndPicturesPerCamera)
{
    PresetStore store(m_dir + "/presets");
    const std::vector<unsigned char> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 0xFF, 0xD9};
    const std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', 9, 9};
    std::string error;
    ASSERT_TRUE(store.Store("10.0.0.20:5961", 7, "", jpeg, "jpg", error)) << error;
    ASSERT_TRUE(store.Store("10.0.0.20:5961", 2, "Pulpit", {}, "", error)) << error;
    ASSERT_TRUE(store.Store("/dev/ttyUSB0:1", 7, "Choir", png, "png", error)) << error;

    std::vector<StoredPreset> a = store.Presets("10.0.0.20:5961");
    ASSERT_EQ(a.size(), 2u);
    // Stored as 7 and then 2, but listed by number.
    EXPECT_EQ(a[0].number, 2);
    EXPECT_EQ(a[0].name, "Pulpit");
    // A preset stored without a picture has an empty path, not the path of a missing file.
    EXPECT_EQ(store.PicturePath("10.0.0.20:5961", a[0]), "");
    EXPECT_EQ(a[1].name, "Preset 8") << "memory 7 is the keypad's 8";
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(store.PicturePath("10.0.0.20:5961", a[1]), bytes));
    EXPECT_EQ(bytes, std::string(jpeg.begin(), jpeg.end()));
    ASSERT_EQ(store.Presets("/dev/ttyUSB0:1").size(), 1u);
    EXPECT_EQ(store.Presets("/dev/ttyUSB0:1")[0].name, "Choir") << "each camera its own";

    // Stored again with a new picture: the name stays, the picture is the new one.
    ASSERT_TRUE(store.Store("10.0.0.20:5961", 7, "", png, "png", error)) << error;
    ASSERT_TRUE(store.Rename("10.0.0.20:5961", 7, "Wide", error)) << error;
    // The list has to be fetched again: the earlier one is from before the new picture and the new
    // name.
    a = store.Presets("10.0.0.20:5961");
    EXPECT_EQ(a[1].name, "Wide");
    ASSERT_TRUE(ReadWholeFile(store.PicturePath("10.0.0.20:5961", a[1]), bytes));
    EXPECT_EQ(bytes, std::string(png.begin(), png.end()));
    const std::string folder = m_dir + "/presets/" + PresetStore::CameraKey("10.0.0.20:5961");
    // The kind of picture is part of the file name, so writing preset-7.png does not overwrite
    // preset-7.jpg; the store has to delete the old file itself.
    EXPECT_EQ(Files(folder), (std::vector<std::string>{"preset-7.png", "presets.json"})) << "the old jpg is gone";

    ASSERT_TRUE(store.Remove("10.0.0.20:5961", 7, error)) << error;
    EXPECT_EQ(store.Presets("10.0.0.20:5961").size(), 1u);
    // Removing a preset takes its picture along. The index stays because preset 2 is still in it.
    EXPECT_EQ(Files(folder), std::vector<std::string>{"presets.json"});

    // Out of range, or a picture of another kind: refused, nothing written.
    EXPECT_FALSE(store.Store("10.0.0.20:5961", 256, "", {}, "", error));
    EXPECT_NE(error.find("outside 0 to 255"), std::string::npos) << error;
    EXPECT_FALSE(store.Store("10.0.0.20:5961", 3, "", jpeg, "sh", error));
    // Renaming a number that was never stored fails and does not create a preset.
    EXPECT_FALSE(store.Rename("10.0.0.20:5961", 99, "x", error));
    EXPECT_EQ(store.Presets("10.0.0.20:5961").size(), 1u);
}

// An address becomes a folder name through CameraKey. Used as it stands, "../../escape" under
// m_dir/presets would lead to a place beside m_dir, and "/etc/passwd" would bring in folders of
// its own.
TEST_F(Folder, NoAddressNamesAPathOutsideTheStore)
{
    PresetStore store(m_dir + "/presets");
    std::string error;
    for (const std::string& address :
         std::vector<std::string>{"../../escape", "/etc/passwd", "..", "a/b\\c:d", std::string(300, 'x')}) {
        const std::string key = PresetStore::CameraKey(address);
        EXPECT_EQ(key.find('/'), std::string::npos) << address;
        // The fixed start also means that no key can be "." or "..".
        EXPECT_EQ(key.rfind("cam-", 0), 0u) << address;
        // The address of 300 letters would be too long for a file name on common file systems, so
        // the key must not grow with it.
        EXPECT_LT(key.size(), 100u) << address;
        ASSERT_TRUE(store.Store(address, 1, "", {1, 2}, "png", error)) << error;
    }
    EXPECT_EQ(Files(m_dir).size(), 1u) << "only the store's folder";
    EXPECT_EQ(Files(m_dir + "/presets").size(), 5u) << "one folder per address";
    EXPECT_NE(PresetStore::CameraKey("a:1"), PresetStore::CameraKey("a_1")) << "the hash keeps them apart";

    // An index naming a picture elsewhere, or unreadable: no picture, no crash.
    const std::string folder = m_dir + "/presets/" + PresetStore::CameraKey("cam");
    ASSERT_TRUE(MakeDirectories(folder));
    // The entry has no name and its picture points upwards. It still counts as a preset, but
    // PicturePath must give nothing for it.
    Write(folder + "/presets.json", R"({"presets": [{"number": 4, "picture": "../../../etc/passwd"}]})");
    ASSERT_EQ(store.Presets("cam").size(), 1u);
    EXPECT_EQ(store.PicturePath("cam", store.Presets("cam")[0]), "");
    Write(folder + "/presets.json", "{ not json");
    // An index that does not parse gives an empty list, and the reason goes to the optional second
    // argument.
    EXPECT_TRUE(store.Presets("cam", &error).empty());
    EXPECT_NE(error.find("could not be read"), std::string::npos) << error;
}

} // namespace

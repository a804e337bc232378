// Frames into pictures: layouts, strides, scaling and the red-blue order; the
// hand-off between a writing and a painting thread; the counters.
#include "FrameScaler.h"
#include "PictureExchange.h"
#include "VideoStats.h"

#include <gtest/gtest.h>
#include <libyuv/convert_argb.h>
#include <libyuv/scale_argb.h>

#include <atomic>
#include <cstring>
#include <random>
#include <set>
#include <thread>
#include <vector>

using namespace video;

namespace {

// Puts the first character in the lowest byte, so R, G, B, X gives 0x58424752, whose bytes lie in
// memory as R, G, B, X on a little-endian machine.
constexpr uint32_t Code(char a, char b, char c, char d)
{
    // Each char goes through uint8_t first: a negative char would otherwise be sign-extended and
    // set all the higher bytes.
    return (uint32_t)(uint8_t)a | (uint32_t)(uint8_t)b << 8 | (uint32_t)(uint8_t)c << 16 | (uint32_t)(uint8_t)d << 24;
}

struct Rgb {
    uint8_t r, g, b;
};

// A frame of four coloured quadrants, rows STRIDE bytes apart, the bytes
// between rows filled with a colour that must never show.
std::vector<uint8_t> Quadrants(int w, int h, int stride, const Rgb (&q)[4], uint8_t fourth = 0)
{
    // The size is computed in size_t so that stride times height cannot overflow int. The buffer
    // includes the bytes after the last row, which the poison loop also writes.
    std::vector<uint8_t> f((size_t)stride * h, 0);
    for (int y = 0; y < h; y++) {
        uint8_t* row = f.data() + (size_t)y * stride;
        for (int x = 0; x < w; x++) {
            // The lower half adds 2 and the right half adds 1, so the order is top left, top
            // right, bottom left, bottom right. In a 128x72 frame, pixel (100, 10) gives 0 * 2 + 1
            // = 1. With an odd size the right or lower part is the larger one.
            const Rgb& c = q[(y >= h / 2) * 2 + (x >= w / 2)];
            row[x * 4] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = fourth;
        }
        // Goes in steps of four bytes, so STRIDE must exceed the row by a multiple of four;
        // otherwise the last step would write beyond the row, and on the last row beyond the
        // vector.
        for (int x = w * 4; x < stride; x += 4) {
            row[x] = 0;
            row[x + 1] = 255; // poison: pure green
            row[x + 2] = 0;
            row[x + 3] = 0;
        }
    }
    return f;
}

// Pixel (X, Y) of a B, G, R, X picture.
Rgb At(const uint8_t* p, int stride, int x, int y)
{
    // The scaler's output has blue first, while Quadrants writes red first. Reading the bytes back
    // in reverse lets a result be compared directly with kQuads, and a missing swap of red and
    // blue then fails the comparison.
    const uint8_t* q = p + (size_t)y * stride + x * 4;
    return Rgb{q[2], q[1], q[0]};
}

// The tolerance leaves room for the rounding of the scaling filters. These are EXPECT checks, so
// one call reports each channel that is off.
void ExpectNear(Rgb got, Rgb want, int tolerance = 2)
{
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

// Three of the four colours differ clearly in red and blue, so a swap left out is noticed. Green
// is high only where red and blue are high too, so no mixture at a quadrant border looks like the
// green poison.
const Rgb kQuads[4] = {{200, 30, 10}, {10, 40, 220}, {250, 250, 250}, {60, 0, 120}};

} // namespace

TEST(FrameScaler, KnowsWhichLayoutsItDraws)
{
    EXPECT_EQ(LayoutOfFourCC(Code('R', 'G', 'B', 'X')), PixelLayout::RGBX);
    EXPECT_EQ(LayoutOfFourCC(Code('R', 'G', 'B', 'A')), PixelLayout::RGBA);
    // The same letters in another order must not be accepted: BGRX would be drawn with red and
    // blue exchanged. Zero stands for a code that was never filled in.
    for (uint32_t other : {Code('B', 'G', 'R', 'X'), Code('B', 'G', 'R', 'A'), Code('U', 'Y', 'V', 'Y'), 0u})
        EXPECT_EQ(LayoutOfFourCC(other), PixelLayout::Other);
    // Four characters and the terminating zero that EXPECT_STREQ relies on.
    char text[5];
    EXPECT_STREQ(FourCCText(Code('U', 'Y', 'V', 'Y'), text), "UYVY");
}

// One row of the table below: the source frame with its stride in bytes, the output size in
// pixels, and the filter to use. WHAT names the row in a failure message.
struct ScaleCase {
    const char* what;
    int w, h, stride, outW, outH;
    PixelLayout layout;
    ScaleQuality quality;
};

TEST(FrameScaler, ScalesHonouringTheStrideAndSwapsRedAndBlue)
{
    // The strides are bytes: 128 * 4 + 32 is 512 bytes of pixels and 32 of poison per row. The
    // table has sizes kept, halved, reduced by an uneven factor and enlarged, since each may take
    // another way through the scaler.
    const ScaleCase cases[] = {
        {"same size", 64, 36, 64 * 4, 64, 36, PixelLayout::RGBX, ScaleQuality::Fast},
        {"same size, padded rows", 64, 36, 64 * 4 + 64, 64, 36, PixelLayout::RGBX, ScaleQuality::High},
        {"half size, box", 128, 72, 128 * 4 + 32, 64, 36, PixelLayout::RGBX, ScaleQuality::High},
        {"half size, bilinear", 128, 72, 128 * 4 + 32, 64, 36, PixelLayout::RGBA, ScaleQuality::Fast},
        {"uneven, padded", 1920, 1080, 1920 * 4 + 64, 797, 448, PixelLayout::RGBX, ScaleQuality::High},
        {"larger", 32, 18, 32 * 4 + 16, 100, 56, PixelLayout::RGBX, ScaleQuality::Fast},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> frame = Quadrants(c.w, c.h, c.stride, kQuads, 17);
        const FrameView view{frame.data(), c.w, c.h, c.stride, c.layout};
        const int outStride = c.outW * 4;
        // Prefilled with 1, a value far from the expected colours, so a quadrant centre that was
        // never written fails the comparison.
        std::vector<uint8_t> out((size_t)outStride * c.outH, 1);
        ASSERT_TRUE(ScaleFrame(view, out.data(), c.outW, c.outH, outStride, c.quality));
        // The centre of each quadrant has its colour; green never shows.
        const int qx[2] = {c.outW / 4, c.outW * 3 / 4}, qy[2] = {c.outH / 4, c.outH * 3 / 4};
        for (int i = 0; i < 4; i++)
            ExpectNear(At(out.data(), outStride, qx[i % 2], qy[i / 2]), kQuads[i]);
        for (int y = 0; y < c.outH; y++) {
            for (int x = 0; x < c.outW; x++) {
                const Rgb p = At(out.data(), outStride, x, y);
                // Poison has green 255 with red and blue 0. The limits are looser than that, so a
                // padding pixel is also found when the filter has blended it a little with a real
                // one.
                ASSERT_FALSE(p.g > 200 && p.r < 100 && p.b < 100) << "stride padding shows at " << x << "," << y;
            }
        }
    }
}

TEST(FrameScaler, RefusesWhatItCannotDraw)
{
    const std::vector<uint8_t> frame = Quadrants(16, 16, 64, kQuads);
    // Filled with 7 and copied, so that the last check can show that a refused call wrote nothing
    // at all.
    std::vector<uint8_t> out(8 * 8 * 4, 7);
    const std::vector<uint8_t> before = out;
    EXPECT_FALSE(ScaleFrame({frame.data(), 16, 16, 64, PixelLayout::Other}, out.data(), 8, 8, 32, ScaleQuality::Fast));
    // A row of 16 pixels needs 64 bytes, so a stride of 60 would make the rows overlap.
    EXPECT_FALSE(ScaleFrame({frame.data(), 16, 16, 60, PixelLayout::RGBX}, out.data(), 8, 8, 32, ScaleQuality::Fast))
        << "a stride shorter than a row";
    EXPECT_FALSE(ScaleFrame({nullptr, 16, 16, 64, PixelLayout::RGBX}, out.data(), 8, 8, 32, ScaleQuality::Fast));
    // The same rule for the output: 8 pixels need 32 bytes a row, and only 16 are offered.
    EXPECT_FALSE(ScaleFrame({frame.data(), 16, 16, 64, PixelLayout::RGBX}, out.data(), 8, 8, 16, ScaleQuality::Fast));
    EXPECT_EQ(out, before);
}

// The frame is scaled a band of rows at a time, or halved a row at a time in
// pieces; every size must come out byte for byte as libyuv makes the whole
// picture in one call, then swaps red and blue: downscales by two (a width
// in whole groups of four pixels or not), three and four, uneven ones, one
// axis only, one axis larger, pictures of one row or column, padded rows.
TEST(FrameScaler, ScalesInBandsExactlyAsTheWholePicture)
{
    struct Size {
        int w, h, stride, outW, outH;
    };
    const Size sizes[] = {
        {1920, 1080, 1920 * 4, 960, 540},
        {1920, 1080, 1920 * 4 + 128, 797, 448},
        {1920, 1080, 1920 * 4, 1280, 720},
        {1920, 1080, 1920 * 4, 640, 360},
        {1920, 1080, 1920 * 4, 480, 270},
        {1920, 1080, 1920 * 4, 1919, 1079},
        {1920, 1080, 1920 * 4, 1920, 540},
        {1920, 1080, 1920 * 4, 800, 1080},
        {1920, 1080, 1920 * 4, 2000, 1000},
        {1920, 1080, 1920 * 4, 1, 1},
        {1920, 1080, 1920 * 4, 7, 3},
        {1920, 1080, 1920 * 4, 1920, 1},
        {3840, 2160, 3840 * 4, 960, 540},
        {3840, 2160, 3840 * 4, 1920, 1080},
        {1282, 722, 1282 * 4 + 12, 641, 361},
        {14, 6, 14 * 4, 7, 3},
        {3840, 2160, 3840 * 4 + 64, 1203, 677},
        {1280, 720, 1280 * 4 + 4, 1059, 596},
        {640, 480, 640 * 4, 213, 160},
        {1000, 999, 1000 * 4, 333, 333},
        {321, 181, 321 * 4 + 12, 160, 90},
        {33, 19, 33 * 4, 17, 9},
        {2, 2, 8, 1, 1},
    };
    // The fixed seed gives the same frames on every run, so a failure can be repeated. Noise makes
    // neighbouring rows and columns differ, so a wrong row at the edge of a band changes the
    // result, which a flat colour would hide.
    std::mt19937 random(7);
    for (const Size& s : sizes) {
        // Rounds the byte count up to whole words, so one draw of the generator fills four bytes.
        // Padding after the rows gets noise as well.
        std::vector<uint32_t> words(((size_t)s.stride * s.h + 3) / 4);
        for (uint32_t& w : words)
            w = (uint32_t)random();
        const uint8_t* frame = reinterpret_cast<const uint8_t*>(words.data());
        // Eight bytes lie between output rows. Both buffers start with 9 everywhere and are
        // compared whole, so ScaleFrame must also leave these bytes exactly as the reference has
        // them.
        const int outStride = s.outW * 4 + 8;
        for (ScaleQuality q : {ScaleQuality::Fast, ScaleQuality::High}) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " into " << s.outW << "x" << s.outH
                                            << (q == ScaleQuality::High ? " box" : " bilinear"));
            std::vector<uint8_t> want((size_t)outStride * s.outH, 9), got = want;
            ASSERT_EQ(libyuv::ARGBScale(frame, s.stride, s.w, s.h, want.data(), outStride, s.outW, s.outH,
                                        q == ScaleQuality::High ? libyuv::kFilterBox : libyuv::kFilterBilinear),
                      0);
            // Works in place, after the scaling: the reference is defined as scale first, then
            // exchange bytes 0 and 2 of each pixel.
            libyuv::ABGRToARGB(want.data(), outStride, want.data(), outStride, s.outW, s.outH);
            ASSERT_TRUE(
                ScaleFrame({frame, s.w, s.h, s.stride, PixelLayout::RGBX}, got.data(), s.outW, s.outH, outStride, q));
            ASSERT_TRUE(want == got);
        }
    }
}

// ---------------------------------------------------------------------------

namespace {

// Writes a picture of one colour, derived from N, as the receive thread does.
bool PublishSolid(PictureExchange& x, int sourceW, int sourceH, uint8_t n, int64_t timestamp = 0)
{
    Picture* p = x.BeginPicture(sourceW, sourceH);
    if (!p)
        return false;
    for (size_t i = 0; i < p->pixels.size(); i += 4) {
        // The first byte is N itself, which lets a test tell from the pixels which picture it
        // holds. The others wrap to a byte: N = 100 gives 100, 44, 155.
        p->pixels[i] = n;
        p->pixels[i + 1] = (uint8_t)(n * 3);
        p->pixels[i + 2] = (uint8_t)(255 - n);
        p->pixels[i + 3] = 255;
    }
    return x.Publish(timestamp);
}

} // namespace

TEST(PictureExchange, HandsTheNewestPictureOverAndCountsTheRest)
{
    PictureExchange x;
    EXPECT_EQ(x.BeginPicture(64, 36), nullptr) << "no view yet";
    EXPECT_EQ(x.TakeNewest(), nullptr);
    // Until a view size is set there is nothing to scale to, so the calls before this line yield
    // null.
    x.SetViewSize(320, 240);

    EXPECT_TRUE(PublishSolid(x, 64, 36, 1)) << "the first picture asks for a notice";
    EXPECT_FALSE(PublishSolid(x, 64, 36, 2)) << "one notice is outstanding";
    EXPECT_FALSE(PublishSolid(x, 64, 36, 3));
    const Picture* p = x.TakeNewest();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->number, 3u);
    EXPECT_EQ(p->pixels[0], 3);
    EXPECT_EQ(p->width, 320);
    EXPECT_EQ(p->height, 180) << "letterboxed: 16:9 in 4:3";
    EXPECT_EQ(p->stride, 320 * 4);
    EXPECT_EQ(x.TakeNewest(), p) << "nothing newer: the same picture again";
    EXPECT_FALSE(PublishSolid(x, 64, 36, 4)) << "still no notice until it is taken";
    // Taking a picture does not end the outstanding notice; only this call does. That is why
    // picture 4 asked for none and picture 5 does.
    x.NoticeTaken();
    EXPECT_TRUE(PublishSolid(x, 64, 36, 5));

    // Picture 3 was taken twice but counts as shown once. Picture 5 still waits here and is in
    // neither count, so the two add up to 4 of the 5 published.
    const VideoCounters c = x.Counters();
    EXPECT_EQ(c.shown, 1u);
    EXPECT_EQ(c.dropped, 3u) << "2 and 3 before the first take, 4 replaced by 5";
    EXPECT_EQ(x.TakeNewest()->number, 5u);
}

TEST(PictureExchange, RemakesBuffersOnlyWhenASizeChanges)
{
    PictureExchange x;
    x.SetViewSize(320, 240);
    // Collects the addresses of the pixel buffers handed out, to show that the same few go round.
    std::set<const uint8_t*> buffers;
    for (int i = 0; i < 30; i++) {
        PublishSolid(x, 64, 36, (uint8_t)i);
        buffers.insert(x.TakeNewest()->pixels.data());
    }
    EXPECT_EQ(x.Allocations(), 3u) << "three buffers, made once";
    EXPECT_LE(buffers.size(), 3u);

    // The camera changes its size: new buffers, and pictures keep coming.
    const Picture* p = nullptr;
    // Six pictures, twice the number of buffers, so that each buffer gets its turn at the new size
    // and the count can settle at three more. Numbering goes on across the change: 30 + 6 = 36.
    for (int i = 0; i < 6; i++) {
        PublishSolid(x, 640, 480, (uint8_t)(100 + i));
        p = x.TakeNewest();
    }
    EXPECT_EQ(p->number, 36u);
    EXPECT_EQ(p->width, 320);
    EXPECT_EQ(p->height, 240);
    EXPECT_EQ(p->sourceWidth, 640);
    EXPECT_EQ(x.Allocations(), 6u);

    // The window changes its size.
    x.SetViewSize(100, 100);
    for (int i = 0; i < 6; i++) {
        PublishSolid(x, 640, 480, (uint8_t)i);
        p = x.TakeNewest();
    }
    // A 640x480 picture in a 100x100 view is limited by the width: 100 * 480 / 640 = 75 rows.
    EXPECT_EQ(p->width, 100);
    EXPECT_EQ(p->height, 75);
    EXPECT_EQ(x.Allocations(), 9u);
}

TEST(PictureExchange, DatesThePicturesItHandsOver)
{
    PictureExchange x;
    x.SetViewSize(64, 36);
    const int64_t t0 = 17000000000000000LL; // 100 ns units
    for (int i = 0; i < 10; i++) {
        PublishSolid(x, 64, 36, 1, t0 + i * 333333);
        x.TakeNewest(t0 + i * 333333 + 10000 * (i + 1)); // 1 ms, 2 ms, ... later
    }
    EXPECT_EQ(x.AgeCount(), 10u);
    EXPECT_EQ(x.AgePercentile(0), 1000);
    // With ten ages, half of the way from index 0 to 9 is 4.5, which rounds up to index 5, the
    // sixth age.
    EXPECT_EQ(x.AgePercentile(50), 6000);
    EXPECT_EQ(x.AgePercentile(100), 10000);
    PublishSolid(x, 64, 36, 1, 0);
    x.TakeNewest(t0);
    EXPECT_EQ(x.AgeCount(), 10u) << "a picture without a time stamp has no age";
    // Clears the ages, the counters and the waiting picture together, as the next three checks
    // show.
    x.Reset();
    EXPECT_EQ(x.AgeCount(), 0u);
    EXPECT_EQ(x.TakeNewest(), nullptr);
    EXPECT_EQ(x.Counters().shown, 0u);
}

// A writer and a painter at full speed: every picture the painter sees is
// whole (one colour throughout), numbers only grow, and every picture is
// either shown or counted as dropped.
TEST(PictureExchange, WriterAndPainterNeverSeeHalfAPicture)
{
    PictureExchange x;
    x.SetViewSize(160, 90);
    constexpr int kPictures = 3000;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 1; i <= kPictures; i++) {
            // Half way through, the writer's own thread changes the view size, so buffers are
            // remade while the painter may be reading one.
            if (i == kPictures / 2)
                x.SetViewSize(96, 54); // the window is resized meanwhile
            PublishSolid(x, 64, 36, (uint8_t)i);
        }
        done = true;
    });
    uint64_t last = 0;
    long torn = 0, backwards = 0;
    // Waiting for DONE alone could leave the last picture untaken, and it would then be missing
    // from both counters. The loop therefore goes on until number 3000 has been seen.
    while (!done.load() || last < (uint64_t)kPictures) {
        x.NoticeTaken();
        const Picture* p = x.TakeNewest();
        if (!p)
            continue;
        // An equal number is allowed, because TakeNewest returns the same picture again when there
        // is nothing newer.
        if (p->number < last)
            backwards++;
        last = p->number;
        const uint8_t first = p->pixels[0];
        // Counts pixels that differ from the first one, so a single mixed picture can add many.
        for (size_t i = 0; i < p->pixels.size(); i += 4)
            torn += p->pixels[i] != first;
        // Catches a picture that is of one colour but carries the number of another: the writer
        // used the low byte of the number, for example 184 for 3000.
        if (first != (uint8_t)p->number)
            torn++;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(backwards, 0);
    const VideoCounters c = x.Counters();
    EXPECT_EQ(c.shown + c.dropped, (uint64_t)kPictures);
}

TEST(VideoStats, RatesAndTheStatsLine)
{
    VideoCounters before, now;
    before.received = 100;
    before.shown = 90;
    before.dropped = 10;
    now = before;
    now.received += 30;
    now.shown += 29;
    now.dropped += 1;
    now.width = 1920;
    now.height = 1080;
    now.rateN = 30000;
    now.rateD = 1001;
    // The differences are divided by the seconds between the two readings: 30 received in 0.5 s is
    // 60 a second.
    const VideoRates r = RatesBetween(before, now, 0.5);
    EXPECT_DOUBLE_EQ(r.received, 60);
    EXPECT_DOUBLE_EQ(r.shown, 58);
    EXPECT_DOUBLE_EQ(r.dropped, 2);
    EXPECT_NEAR(FrameRate(now), 29.97, 0.01);
    EXPECT_EQ(FormatStatsLine(2, "127.0.0.12:5961", before, now),
              "video tile=2 source=127.0.0.12:5961 received=30 shown=29 dropped=1 size=1920x1080");
    // The readings are passed in exchanged order, so each difference is negative and must print as
    // 0. The size comes from the later argument, which here has none set.
    EXPECT_EQ(FormatStatsLine(1, "x", now, before), "video tile=1 source=x received=0 shown=0 dropped=0 size=0x0")
        << "counters that start again are no negative counts";
}

TEST(VideoStats, LatencyLogKeepsTheLastAges)
{
    LatencyLog log;
    // An empty log answers -1, which no real age in this test can be mistaken for.
    EXPECT_EQ(log.Percentile(50), -1);
    for (int i = 1; i <= 100; i++)
        log.Add(i);
    // Index 0.5 * 99 = 49.5 rounds up to 50, where the age is 51. For 99 percent it is 98.01,
    // index 98, age 99.
    EXPECT_EQ(log.Percentile(50), 51);
    EXPECT_EQ(log.Percentile(99), 99);
    // One full capacity of new ages pushes out the hundred old ones. Count stays at the capacity,
    // and even the smallest age left is a new one.
    for (size_t i = 0; i < LatencyLog::CAPACITY; i++)
        log.Add(1000);
    EXPECT_EQ(log.Count(), LatencyLog::CAPACITY);
    EXPECT_EQ(log.Percentile(0), 1000) << "the oldest ages are gone";
}

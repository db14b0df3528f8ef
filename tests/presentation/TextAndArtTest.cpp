#include <gtest/gtest.h>

#include <signal.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/render/ArtHelper.h"
#include "platform/render/FontCache.h"
#include "platform/render/SvgCache.h"
#include "platform/system/Log.h"
#include "platform/text/Utf.h"
#include "support/Numbered.h"
#include "support/TempFolder.h"

namespace {

// A glyph's picture alone at 48 pixels, for comparing glyphs.
std::shared_ptr<const render::Bitmap> GlyphPicture(render::FontCache& fonts, const std::string& s) {
    return fonts.RenderLines({s}, 48, 0);
}

// The size check has to come first: std::equal reads as many bytes from b as a has, so a smaller b
// would be read past its end. The comparison is exact, without tolerance.
bool SamePicture(const render::Bitmap& a, const render::Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        return false;
    }
    return std::equal(a.data(), a.data() + a.byteSize(), b.data());
}

// A 100 x 50 sprite, red on its left half and blue on its right, with a slice border.
const std::string Halves =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" data-slice="10 5 10 5">)"
    R"(<rect width="50" height="50" fill="#ff0000"/><rect x="50" width="50" height="50" fill="#0000ff"/></svg>)";

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // cache reads it. Binary mode keeps the bytes as given.
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

TEST(FontCache, TurkishLettersHaveRealGlyphs) {
    render::FontCache& fonts = render::FontCache::Shared();
    ASSERT_TRUE(fonts.available()) << "no font covering Turkish was found";
    // What the font draws for a letter it lacks (an unassigned code point).
    const auto missing = GlyphPicture(fonts, "\xCD\xB8");  // U+0378
    ASSERT_NE(missing, nullptr);
    // Each of these letters is a single UTF-16 unit, so walking char16_t values visits whole
    // letters.
    const std::u16string text = Utf::ToUtf16("ĞÜŞİÖÇ ığüşöç");
    for (char16_t letter : text) {
        if (letter == u' ') {
            continue;
        }
        const std::string utf8 = Utf::ToUtf8(std::u16string(1, letter));
        EXPECT_TRUE(fonts.HasGlyph(letter)) << utf8;
        const auto picture = GlyphPicture(fonts, utf8);
        ASSERT_NE(picture, nullptr) << utf8;
        // HasGlyph alone trusts the font's own answer. Comparing pictures also catches a letter
        // that is reported as present but drawn as the missing box.
        EXPECT_FALSE(SamePicture(*picture, *missing)) << utf8 << " draws as the missing-glyph box";
    }
    // Dotted and dotless i are different glyphs, and so are İ and I.
    EXPECT_FALSE(SamePicture(*GlyphPicture(fonts, "ı"), *GlyphPicture(fonts, "i")));
    EXPECT_FALSE(SamePicture(*GlyphPicture(fonts, "İ"), *GlyphPicture(fonts, "I")));
}

TEST(FontCache, BreaksLinesBetweenWordsToFitTheWidth) {
    render::FontCache& fonts = render::FontCache::Shared();
    const int px = 40;
    // Measured with the font in use, so the width limits below fit it whatever its proportions.
    const int word = fonts.MeasureLine("şeker", px);
    ASSERT_GT(word, 0);
    struct Case {
        std::string text;
        int maxWidth;
        std::size_t lines;
    };
    // A width of 0 means no limit, so three words stay on one line. word + 2 has room for one word
    // but not for a second with its space, giving three lines. A newline breaks even without a
    // limit, and a run of letters without spaces is split inside when it is too wide.
    for (const Case& c :
         {Case{"şeker şeker şeker", 0, 1}, Case{"şeker şeker şeker", word + 2, 3},
          Case{"şeker\nşeker", 0, 2}, Case{"", 0, 1}, Case{"şekerşekerşeker", word + 2, 3}}) {
        const auto lines = fonts.BreakLines(c.text, px, c.maxWidth);
        EXPECT_EQ(lines.size(), c.lines) << c.text << " in " << c.maxWidth;
        for (const std::string& line : lines) {
            if (c.maxWidth > 0) {
                EXPECT_LE(fonts.MeasureLine(line, px), c.maxWidth) << line;
            }
        }
    }
}

TEST(FontCache, MissingOrBrokenFontKeepsTheFontInUse) {
    TempFolder tmp;
    render::FontCache& fonts = render::FontCache::Shared();
    // This is the cache the other tests share, so a failed switch that dropped its font would
    // damage them as well.
    const auto before = fonts.fontFile();
    WriteFile(tmp / "broken.ttf", "this is not a font");
    for (const auto& file : {tmp / "absent.ttf", tmp / "broken.ttf"}) {
        // Made anew for each file. The first count shows a single error in all, the second that
        // this one names the file.
        Log::Capture log;
        EXPECT_FALSE(fonts.UseFontFile(file));
        EXPECT_EQ(log.Count(Log::Level::Error), 1) << file;
        EXPECT_EQ(log.Count(Log::Level::Error, file.string()), 1);
        EXPECT_EQ(fonts.fontFile(), before);
    }
    EXPECT_GT(fonts.MeasureLine("ğ", 40), 0);
}

TEST(SvgCache, RasterizesAtTheRequestedSize) {
    TempFolder tmp;
    WriteFile(tmp / "half.svg", Halves);
    render::SvgCache cache(tmp.path());
    // The art is 100 by 50 and is asked for at 40 by 30, so x shrinks by 0.4 and y by 0.6. The
    // colour border moves from x = 50 to x = 20, well away from the sampled pixels 5 and 35.
    const auto bmp = cache.Get("half", 40, 30);
    ASSERT_EQ(bmp->width(), 40);
    ASSERT_EQ(bmp->height(), 30);
    // Stretched: the left half red, the right half blue, whatever the aspect.
    EXPECT_EQ(bmp->GetPixel(5, 15).r, 1.0f);
    EXPECT_EQ(bmp->GetPixel(35, 15).b, 1.0f);
    // Compares the shared pointers, so the second request has to return the same bitmap and not an
    // equal copy.
    EXPECT_EQ(cache.Get("half", 40, 30), bmp) << "kept";
    EXPECT_EQ(cache.IntrinsicSize("half"), std::make_pair(100.0f, 50.0f));
    // Slice values are those of the data-slice attribute, 10 and 5, not scaled to the raster drawn
    // above.
    EXPECT_EQ(cache.SliceBorder("half").left, 10);
    EXPECT_EQ(cache.SliceBorder("half").top, 5);
}

TEST(SvgCache, MissingOrBrokenArtLogsOnceAndDrawsABox) {
    TempFolder tmp;
    WriteFile(tmp / "broken.svg", "<svg><rect");
    render::SvgCache cache(tmp.path());
    // A name that climbs out of the art folder is treated like missing or broken art: a
    // placeholder and one error.
    for (const std::string name : {"absent", "broken", "../escape"}) {
        Log::Capture log;
        const auto a = cache.Get(name, 20, 20);
        // A second size needs another placeholder but must not log again, which shows that the
        // failure is remembered by name and not by size.
        const auto b = cache.Get(name, 30, 30);
        EXPECT_EQ(log.Count(Log::Level::Error), 1) << name;
        EXPECT_FALSE(cache.IsValid(name));
        // The placeholder is bright pink in the middle, dark at the edge.
        EXPECT_TRUE(a->GetPixel(10, 10).r > 0.9f && a->GetPixel(10, 10).g < 0.3f) << name;
        EXPECT_LT(b->GetPixel(0, 0).r, 0.5f) << name;
    }
}

TEST(SvgCache, StaysWithinItsBudget) {
    TempFolder tmp;
    WriteFile(
        tmp / "dot.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><circle cx="5" cy="5" r="5"/></svg>)");
    // Room for three rasters of 100 by 100 at four bytes a pixel, 120000 bytes. Keeping the 51
    // sizes asked for below would take 1191700 bytes, so the cache has to drop some.
    render::SvgCache cache(tmp.path(), 100 * 100 * 4 * 3);
    for (int s = 50; s <= 100; ++s) {
        cache.Get("dot", s, s);
    }
    EXPECT_LE(cache.cachedBytes(), 100u * 100 * 4 * 3);
    // An empty cache would meet the budget too, so something must remain.
    EXPECT_GE(cache.cachedRasters(), 1u);
}

TEST(SvgCache, DrawsADocumentItClosedAgainAtANewSize) {
    TempFolder tmp;
    // Two more than may be open at once, so loading them in order closes the earliest ones, s0 and
    // s1.
    const std::size_t sprites = render::SvgCache::MaxOpenDocuments + 2;
    for (std::size_t i = 0; i < sprites; ++i) {
        WriteFile(tmp / (Numbered("s", static_cast<long long>(i)) + ".svg"),
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                  R"(<rect width="10" height="10" fill="#00ff00"/></svg>)");
    }
    render::SvgCache cache(tmp.path());
    for (std::size_t i = 0; i < sprites; ++i) {
        cache.Get(Numbered("s", static_cast<long long>(i)), 20, 10);
    }
    // The first is closed by now: a new size reads it again, the same picture.
    Log::Capture log;
    // A size not asked for before, so a kept raster cannot answer. At twice the scale the green
    // part covers x below 20, which makes pixel 10 green and pixel 30 transparent.
    const auto again = cache.Get("s0", 40, 20);
    EXPECT_EQ(log.Count(Log::Level::Error), 0);
    EXPECT_TRUE(cache.IsValid("s0"));
    EXPECT_EQ(again->GetPixel(10, 10).g, 1.0f);
    EXPECT_EQ(again->GetPixel(30, 10).a, 0.0f);
    EXPECT_EQ(cache.IntrinsicSize("s0"), std::make_pair(20.0f, 10.0f));

    // Gone meanwhile: one error line and the placeholder, not a crash.
    std::filesystem::remove(tmp / "s1.svg");
    // Draws the sprites from s2 on, exactly MaxOpenDocuments of them, to push s1 out of the open
    // ones. The size is new here as well, since a kept raster would not need the document.
    for (std::size_t i = 2; i < sprites; ++i) {
        cache.Get(Numbered("s", static_cast<long long>(i)), 30, 15);
    }
    const auto gone = cache.Get("s1", 50, 25);
    EXPECT_EQ(log.Count(Log::Level::Error, "s1.svg"), 1);
    // Art that loaded well before turns invalid once it has to be read again and is gone.
    EXPECT_FALSE(cache.IsValid("s1"));
    EXPECT_GT(gone->GetPixel(25, 12).r, 0.9f);
}

TEST(SvgCache, ALaterStartReadsItsArtFromTheDiskCacheWithoutParsingIt) {
    TempFolder tmp;
    WriteFile(tmp / "half.svg", Halves);
    const std::filesystem::path disk = tmp / "cache" / "art";
    std::shared_ptr<const render::Bitmap> drawn;
    {
        // Ends with its block, so the caches made later begin with empty memory and share nothing
        // with it but the disk folder.
        render::SvgCache first(tmp.path());
        first.SetDiskCache(disk);
        drawn = first.Get("half", 40, 30);
        EXPECT_EQ(first.parsedDocuments(), 1u);
    }
    // Plays the part of a new program start: a fresh cache on the same art and the same disk
    // folder.
    auto start = [&] {
        auto cache = std::make_unique<render::SvgCache>(tmp.path());
        cache->SetDiskCache(disk);
        return cache;
    };
    {
        Log::Capture log;
        auto later = start();
        EXPECT_EQ(later->IntrinsicSize("half"), std::make_pair(100.0f, 50.0f));
        EXPECT_EQ(later->SliceBorder("half").left, 10);
        EXPECT_TRUE(SamePicture(*later->Get("half", 40, 30), *drawn));
        // Size, slice border and picture were all answered with no document parsed. The smaller
        // size below then raises the count to 1.
        EXPECT_EQ(later->parsedDocuments(), 0u);
        // A size not drawn before is rasterized from the file.
        EXPECT_EQ(later->Get("half", 20, 10)->GetPixel(15, 5).b, 1.0f);
        EXPECT_EQ(later->parsedDocuments(), 1u);
        EXPECT_EQ(log.Count(Log::Level::Error) + log.Count(Log::Level::Warning), 0);
    }
    // Damaged cache files are made anew, with the same pixels.
    for (const auto& entry : std::filesystem::directory_iterator(disk)) {
        // Cuts the stored files to seven bytes while no cache is using them. Reading them must
        // fail quietly: one parse, the same pixels, no log line.
        std::filesystem::resize_file(entry.path(), 7);
    }
    {
        Log::Capture log;
        auto damaged = start();
        EXPECT_EQ(damaged->IntrinsicSize("half"), std::make_pair(100.0f, 50.0f));
        EXPECT_TRUE(SamePicture(*damaged->Get("half", 40, 30), *drawn));
        EXPECT_EQ(damaged->parsedDocuments(), 1u);
        EXPECT_EQ(log.Count(Log::Level::Error) + log.Count(Log::Level::Warning), 0);
    }
    // Changed art is drawn as it is now, never from the rasters of what it was.
    std::string green = Halves;
    // Both colour strings have seven characters, so the file keeps its length and a check of size
    // alone would miss the change.
    green.replace(green.find("#ff0000"), 7, "#00ff00");
    WriteFile(tmp / "half.svg", green);
    EXPECT_EQ(start()->Get("half", 40, 30)->GetPixel(5, 15).g, 1.0f);
    // A cache folder that cannot be made costs one warning and no picture.
    {
        Log::Capture log;
        render::SvgCache blocked(tmp.path());
        // An ordinary file now stands where the folder's parent should be, so creating "file/art"
        // fails.
        WriteFile(tmp / "file", "in the way");
        blocked.SetDiskCache(tmp / "file" / "art");
        EXPECT_EQ(blocked.Get("half", 40, 30)->GetPixel(5, 15).g, 1.0f);
        // A second raster that cannot be kept either, so the count below shows that the warning is
        // not repeated for each picture.
        EXPECT_EQ(blocked.Get("half", 20, 10)->GetPixel(5, 5).g, 1.0f);
        EXPECT_EQ(log.Count(Log::Level::Warning, "cannot keep rasters"), 1);
    }
}

// Rasters that came with the install are read before the disk cache and the helper, and
// nothing is ever written to them. What they lack, or hold damaged or of art since changed,
// is drawn as without them, and kept in the data folder's cache.
TEST(SvgCache, ShippedRastersComeFirstAndWhatTheyLackIsDrawnAsBefore) {
    TempFolder tmp;
    const std::filesystem::path shipped = tmp / "shipped";
    const std::filesystem::path disk = tmp / "cache";
    auto filesIn = [](const std::filesystem::path& folder) {
        std::error_code ec;
        return std::distance(std::filesystem::directory_iterator(folder, ec),
                             std::filesystem::directory_iterator());
    };
    // The install's rasters of the art as it is, made as the build makes them.
    auto ship = [&] {
        WriteFile(tmp / "half.svg", Halves);
        std::filesystem::remove_all(shipped);
        std::filesystem::remove_all(disk);
        render::SvgCache maker(tmp.path());
        maker.SetDiskCache(shipped);
        return maker.Get("half", 40, 30);
    };
    auto start = [&] {
        auto cache = std::make_unique<render::SvgCache>(tmp.path());
        cache->SetDiskCache(disk);
        cache->SetShippedRasters(shipped);
        // A helper that cannot start: any use of it is a warning line.
        cache->SetHelper(tmp / "absent");
        return cache;
    };
    {
        const auto drawn = ship();
        Log::Capture log;
        auto first = start();
        EXPECT_EQ(first->IntrinsicSize("half"), std::make_pair(100.0f, 50.0f));
        EXPECT_EQ(first->SliceBorder("half").left, 10);
        EXPECT_TRUE(SamePicture(*first->Get("half", 40, 30), *drawn));
        EXPECT_EQ(first->shippedReads(), 2u);  // the size and the raster
        EXPECT_EQ(first->parsedDocuments(), 0u);
        EXPECT_EQ(log.Count(Log::Level::Warning) + log.Count(Log::Level::Error), 0);
        EXPECT_EQ(filesIn(disk), 0);
        // A size that did not come with the install goes on to the helper (here gone, so
        // drawn in this process) and into the data folder's cache.
        const auto small = first->Get("half", 20, 10);
        EXPECT_TRUE(SamePicture(*small, *render::SvgCache(tmp.path()).Get("half", 20, 10)));
        EXPECT_EQ(first->parsedDocuments(), 1u);
        EXPECT_EQ(log.Count(Log::Level::Warning, "rasterizing helper"), 1);
        EXPECT_EQ(filesIn(disk), 1);
        EXPECT_EQ(filesIn(shipped), 2);
    }
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"damaged shipped files",
         [&] {
             for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
                 std::filesystem::resize_file(entry.path(), 3);
             }
         }},
        {"art changed since the rasters were made", [&] {
             std::string green = Halves;
             green.replace(green.find("#ff0000"), 7, "#00ff00");
             WriteFile(tmp / "half.svg", green);
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ship();
        c.spoil();
        const auto now = render::SvgCache(tmp.path()).Get("half", 40, 30);
        auto later = start();
        EXPECT_TRUE(SamePicture(*later->Get("half", 40, 30), *now));
        EXPECT_EQ(later->IntrinsicSize("half"), std::make_pair(100.0f, 50.0f));
        EXPECT_EQ(later->shippedReads(), 0u);
        EXPECT_EQ(filesIn(shipped), 2);
        EXPECT_EQ(filesIn(disk), 2);
    }
}

// A cache folder that has grown over its budget is emptied of the cache's own files at the
// next start, however many there are; anything else in it stays. Under the budget nothing
// is touched. (The files are sparse: their sizes count, not their blocks.)
TEST(SvgCache, ADiskCacheOverItsBudgetIsEmptiedOfItsOwnFilesAlone) {
    TempFolder tmp;
    const std::filesystem::path disk = tmp / "art";
    std::filesystem::create_directories(disk / "kept.rgba");
    WriteFile(disk / "notes.txt", "not the cache's");
    const std::uintmax_t fileBytes = 24 << 10;
    const int underBudget = static_cast<int>(render::SvgCache::DiskBudget / fileBytes) - 8;
    auto fill = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            const std::filesystem::path file =
                disk / ("sprite-" + std::to_string(i) + (i % 2 == 0 ? "-8x8.rgba" : ".size"));
            WriteFile(file, "");
            std::filesystem::resize_file(file, fileBytes);
        }
    };
    auto count = [&] {
        return std::distance(std::filesystem::directory_iterator(disk),
                             std::filesystem::directory_iterator());
    };
    fill(0, underBudget);
    {
        Log::Capture log;
        render::SvgCache(tmp.path()).SetDiskCache(disk);
        EXPECT_EQ(count(), underBudget + 2);
        EXPECT_EQ(log.Count(Log::Level::Info, "emptied"), 0);
    }
    fill(underBudget, underBudget + 16);
    {
        Log::Capture log;
        render::SvgCache(tmp.path()).SetDiskCache(disk);
        EXPECT_EQ(count(), 2);
        EXPECT_TRUE(std::filesystem::is_directory(disk / "kept.rgba"));
        EXPECT_TRUE(std::filesystem::exists(disk / "notes.txt"));
        EXPECT_EQ(log.Count(Log::Level::Info, "emptied"), 1);
    }
}

// The saves come before the cache: no raster is kept where it would leave less than the
// reserve free on the disk, and once there is room again rasters are kept as before.
TEST(SvgCache, TheDiskCacheLeavesItsReserveFreeForTheSaves) {
    TempFolder tmp;
    WriteFile(tmp / "half.svg", Halves);
    const std::filesystem::path disk = tmp / "cache" / "art";
    struct statvfs space {};
    ASSERT_EQ(::statvfs(tmp.path().c_str(), &space), 0);
    const std::uintmax_t free = std::uintmax_t{space.f_bavail} * space.f_frsize;
    auto kept = [&] {
        std::error_code ignored;
        return std::distance(std::filesystem::directory_iterator(disk, ignored),
                             std::filesystem::directory_iterator());
    };
    {
        Log::Capture log;
        render::SvgCache full(tmp.path());
        full.SetDiskCache(disk);
        full.SetDiskReserve(free + (std::uintmax_t{1} << 30));  // more than the disk has free
        EXPECT_EQ(full.Get("half", 40, 30)->GetPixel(5, 15).r, 1.0f);
        full.Get("half", 20, 10);
        EXPECT_EQ(kept(), 0);
        EXPECT_EQ(log.Count(Log::Level::Warning, "no rasters are kept while less than"), 1);
        full.SetDiskReserve(0);
        full.Get("half", 30, 20);
        EXPECT_GT(kept(), 0);
    }
    // The reserve of the game, on a disk with room.
    ASSERT_GT(free, render::SvgCache::DiskReserve + (std::uintmax_t{1} << 20));
    const auto before = kept();
    render::SvgCache roomy(tmp.path());
    roomy.SetDiskCache(disk);
    roomy.Get("half", 50, 40);
    EXPECT_GT(kept(), before);
}

// The game's own program, started as a helper, draws the same pictures as this process
// would; a helper that cannot start or dies leaves the drawing to this process, with one
// warning, and the pictures stay right.
TEST(SvgCache, AHelperProcessDrawsWhatThisProcessWould) {
    TempFolder tmp;
    WriteFile(tmp / "half.svg", Halves);
    WriteFile(tmp / "broken.svg", "<svg><rect");
    // Draws without a helper and gives the reference for the comparisons below.
    render::SvgCache here(tmp.path());
    const auto drawnHere = here.Get("half", 40, 30);
    {
        Log::Capture log;
        render::SvgCache cache(tmp.path());
        cache.SetHelper(TILECROSS_BINARY);
        EXPECT_EQ(cache.IntrinsicSize("half"), std::make_pair(100.0f, 50.0f));
        EXPECT_EQ(cache.SliceBorder("half").left, 10);
        EXPECT_TRUE(SamePicture(*cache.Get("half", 40, 30), *drawnHere));
        EXPECT_FALSE(cache.IsValid("broken"));
        // One answer for the size of "half", one for its picture and one for "broken". The slice
        // border came with the size and cost no request of its own.
        EXPECT_EQ(cache.helperAnswers(), 3u);  // two sizes and a picture
        EXPECT_EQ(cache.parsedDocuments(), 0u);
        EXPECT_EQ(log.Count(Log::Level::Error, "broken.svg"), 1);
        EXPECT_EQ(log.Count(Log::Level::Warning), 0);
    }
    // Missing, and a program that ends at once without a word.
    for (const std::string& program : {(tmp / "absent").string(), std::string("/bin/true")}) {
        SCOPED_TRACE(program);
        Log::Capture log;
        render::SvgCache cache(tmp.path());
        cache.SetHelper(program);
        EXPECT_TRUE(SamePicture(*cache.Get("half", 40, 30), *drawnHere));
        // Asked again to show that one failure does not lead to a second warning or a second
        // parse.
        EXPECT_TRUE(SamePicture(*cache.Get("half", 40, 30), *drawnHere));
        EXPECT_EQ(cache.parsedDocuments(), 1u);
        EXPECT_EQ(log.Count(Log::Level::Warning, "rasterizing helper"), 1);
    }
}

// A helper that has finished (left idle, or killed) is collected by the game's per-frame
// tidying, so that no zombie process stays behind until the next helper starts.
TEST(SvgCache, AFinishedHelperIsCollectedWithoutWaitingForTheNextOne) {
    const auto collected = [](render::ArtHelper& helper, pid_t pid) {
        for (int i = 0; i < 300; ++i) {
            helper.Tidy();
            if (::kill(pid, 0) != 0 && errno == ESRCH) {
                return true;  // gone, not even a zombie
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    render::ArtHelper helper(TILECROSS_BINARY, std::chrono::milliseconds(50));
    float width = 0;
    float height = 0;
    std::string problem;
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "left idle");
        ASSERT_EQ(helper.Measure(Halves, width, height, problem), render::ArtHelper::Answer::Done);
        const pid_t pid = helper.pid();
        ASSERT_GT(pid, 0);
        if (killed) {
            ASSERT_EQ(::kill(pid, SIGKILL), 0);
        }
        EXPECT_TRUE(collected(helper, pid));
        EXPECT_EQ(helper.pid(), -1);
    }
    // The next request starts a fresh helper.
    EXPECT_EQ(helper.Measure(Halves, width, height, problem), render::ArtHelper::Answer::Done);
    EXPECT_EQ(width, 100.0f);
}

TEST(SvgCache, BucketsSizesIntoFewSteps) {
    struct Case {
        int in;
        int out;
    };
    // Sizes round upward, in coarser steps as they grow: 17 gains 1, 100 gains 4, 500 gains 12 and
    // 1000 gains 24. A size that is already a step stays, as 16 and 104 do.
    for (const Case c : {Case{1, 1}, Case{16, 16}, Case{17, 18}, Case{100, 104}, Case{104, 104},
                         Case{500, 512}, Case{1000, 1024}}) {
        EXPECT_EQ(render::SvgCache::BucketSize(c.in), c.out) << c.in;
    }
    int distinct = 0;
    // Counts how often the bucket changes over 101 neighbouring sizes. last starts at 0, which no
    // bucket here equals, so the first one is counted too.
    for (int px = 100, last = 0; px <= 200; ++px) {
        const int b = render::SvgCache::BucketSize(px);
        // A bucket is at least as large as the request, so a picture is scaled down to fit and not
        // blown up.
        EXPECT_GE(b, px);
        distinct += b != last ? 1 : 0;
        last = b;
    }
    EXPECT_LE(distinct, 10) << "an animated size reuses a few rasters";
}

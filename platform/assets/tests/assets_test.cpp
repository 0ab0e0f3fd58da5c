// Placeholder assets: made by name, the same every time, in side colours, with text and tones.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "platform/assets/assets.h"
#include "platform/assets/freetype_library.h"
#include "platform/backends/headless/headless_engine.h"

namespace Quarrystone::Platform {
namespace {

struct Channels {
    int r, g, b, a;
};
Channels At(const Texture& t, int x, int y) {
    const uint32_t p = t.PixelAt(x, y);
    return {int(p >> 24), int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
}

// Pixels of the region that are nearly white (text drawn in white).
int WhitePixels(const Texture& t, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Channels c = At(t, x, y);
            n += c.r > 200 && c.g > 200 && c.b > 200;
        }
    return n;
}

TEST(PlaceholderAssets, ShapesComeInTheirSidesColours) {
    PlaceholderAssets assets;
    const TexturePtr red = assets.Unit("Knight", 0);
    const TexturePtr blue = assets.Unit("Knight", 1);
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(red->width, PlaceholderAssets::kUnitSize);
    EXPECT_EQ(red->pixels.size(), size_t(64 * 64 * 4));
    // The ring between the outline and the mark is the side's colour.
    const Channels r = At(*red, 32, 10), b = At(*blue, 32, 10);
    EXPECT_GT(r.r, 150);
    EXPECT_LT(r.b, 100);
    EXPECT_GT(b.b, 150);
    EXPECT_LT(b.r, 100);
    EXPECT_EQ(At(*red, 0, 0).a, 0);   // transparent outside the shape
    EXPECT_EQ(At(*red, 32, 32).a, 255);

    const TexturePtr tower = assets.Building("Tower", 1);
    EXPECT_GT(At(*tower, 20, 40).b, 150);
    EXPECT_EQ(At(*tower, 12, 4).a, 0);   // above the battlements
    const TexturePtr arrow = assets.Projectile("Arrow", 2);
    EXPECT_EQ(arrow->width, PlaceholderAssets::kProjectileSize);
    const Channels grey = At(*arrow, 8, 8);
    EXPECT_EQ(grey.r, grey.b);
}

TEST(PlaceholderAssets, TheSameNameGivesTheSameAssetAndOthersDiffer) {
    PlaceholderAssets first, second;
    EXPECT_EQ(first.Card("Archer", 3), first.Card("Archer", 3));   // kept
    EXPECT_EQ(first.Card("Archer", 3)->pixels, second.Card("Archer", 3)->pixels);
    EXPECT_NE(first.Card("Archer", 3)->pixels, first.Card("Archer", 4)->pixels);
    EXPECT_NE(first.Card("Archer", 3)->pixels, first.Card("Knight", 3)->pixels);
    EXPECT_NE(first.Icon("goldIcon")->pixels, first.Icon("gemIcon")->pixels);
    EXPECT_EQ(first.Icon("goldIcon")->pixels, second.Icon("goldIcon")->pixels);
    EXPECT_EQ(first.Card("Archer", 3)->name, "cards/Archer/3");
}

TEST(PlaceholderAssets, CardFacesShowTheNameAndTheCost) {
    PlaceholderAssets assets;
    ASSERT_TRUE(assets.FontFile("DejaVuSans-Bold")) << "fonts-dejavu-core is not installed";
    const TexturePtr card = assets.Card("Fire Ball", 4);
    EXPECT_EQ(card->width, PlaceholderAssets::kCardWidth);
    EXPECT_EQ(card->height, PlaceholderAssets::kCardHeight);
    EXPECT_GT(WhitePixels(*card, 6, 118, 122, 150), 40);   // the name in its band
    EXPECT_GT(WhitePixels(*card, 8, 8, 36, 36), 10);       // the cost on its gem
    const TexturePtr costless = assets.Card("Fire Ball", -1);
    EXPECT_EQ(WhitePixels(*costless, 8, 8, 36, 36), 0);
    // A long name is set smaller to fit the band.
    const TexturePtr longer = assets.Card("Artillery Barrage of the North", 9);
    EXPECT_EQ(WhitePixels(*longer, 0, 118, 7, 150), 0);
    EXPECT_EQ(WhitePixels(*longer, 121, 118, 128, 150), 0);
    EXPECT_GT(WhitePixels(*longer, 6, 118, 122, 150), 40);
    // Broken text still draws what it can.
    EXPECT_TRUE(assets.Card("Bad \xff\xfe name", 1));
}

// The text of a card face is decoded into a buffer kept between faces: a face made after one with
// a longer name, or a shorter one, is the face a fresh set of assets makes.
TEST(PlaceholderAssets, AFaceMadeAfterLongerAndShorterNamesIsTheFreshFace) {
    const struct {
        const char* name;
        int cost;
    } faces[] = {{"Knight", 3}, {"Fire Ball", 12}, {"W", 1}};
    for (const auto& face : faces) {
        SCOPED_TRACE(face.name);
        PlaceholderAssets fresh;
        const TexturePtr first = fresh.Card(face.name, face.cost);
        PlaceholderAssets used;
        ASSERT_TRUE(used.Card("Artillery Barrage of the Far North", 88));   // longer, two-digit cost
        ASSERT_TRUE(used.Card("X", 2));                                     // shorter
        ASSERT_TRUE(used.Icon("goldIcon"));                                 // initials in another size
        const TexturePtr after = used.Card(face.name, face.cost);
        EXPECT_EQ(after->pixels, first->pixels);
        EXPECT_EQ(after->name, first->name);
    }
}

// Every kind of picture, pinned by a hash of its pixels: the window tests read them, so a faster
// way of drawing them must give the very same bytes (edges, corners, blends over clear and over
// drawn pixels, text shrunk to fit, costs of one and two digits, none).
TEST(PlaceholderAssets, PicturesArePinnedToTheirPixels) {
    const auto hash = [](const TexturePtr& t) {
        uint64_t h = 1469598103934665603ull;
        for (uint8_t b : t->pixels) h = (h ^ b) * 1099511628211ull;
        return h;
    };
    PlaceholderAssets assets;
    const struct {
        const char* path;
        uint64_t pixels;
    } pictures[] = {
        {"cards/Knight/3", 0x9d7c830de3bb2707ull},
        {"cards/Fire Ball/12", 0x9107cbd4cf5111c8ull},
        {"cards/Artillery Barrage of the Far North/88", 0x6a4610c0def75aa0ull},
        {"cards/W/-1", 0xa2a12e20ffb75a6ull},
        {"cards/Elixir Golem/100", 0x41fe6e697be157f3ull},
        {"icons/goldIcon", 0x719c2ebad4eb62d5ull},
        {"frames/Legendary", 0x8ab02dcf06773dc3ull},
        {"units/Archer/0", 0x2ccf4a1738e12f37ull},
        {"units/Archer/1", 0x5f5cc78615eea56full},
        {"buildings/KingTower/2", 0x6d8f5dd488eb878bull},
        {"projectiles/Arrow/0", 0x30c7721beee86713ull},
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.path);
        const TexturePtr t = assets.Load(picture.path);
        ASSERT_TRUE(t);
        EXPECT_EQ(hash(t), picture.pixels);
    }
}

TEST(PlaceholderAssets, LoadingByPath) {
    PlaceholderAssets assets;
    const struct {
        const char* path;
        bool found;
    } paths[] = {
        {"units/Knight/1", true},       {"buildings/Castle/0", true}, {"projectiles/Arrow/2", true},
        {"cards/Knight/3", true},       {"icons/goldIcon", true},     {"units/Knight", false},
        {"units//1", false},            {"cards/Knight/x", false},    {"cards/Knight/3x", false},
        {"sounds/Hit", false},          {"icons/", false},            {"", false},
        {"units/Dark/Knight/1", true},  // a name may hold a slash
        {"frames/cardOfTheDay", true},  {"frames/", false},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        EXPECT_EQ(bool(assets.Load(p.path)), p.found);
    }
    EXPECT_EQ(assets.Load("units/Knight/1"), assets.Unit("Knight", 1));
}

TEST(PlaceholderAssets, AFrameIsARingRoundAClearMiddleTheSizeOfACard) {
    PlaceholderAssets assets;
    const TexturePtr frame = assets.Frame("cardOfTheDay");
    ASSERT_EQ(frame->width, PlaceholderAssets::kCardWidth);
    ASSERT_EQ(frame->height, PlaceholderAssets::kCardHeight);
    const int w = PlaceholderAssets::kFrameWidth;
    for (const auto& [x, y] : {std::pair{w / 2, 80}, {64, w / 2}, {PlaceholderAssets::kCardWidth - 1 - w / 2, 80},
                               {64, PlaceholderAssets::kCardHeight - 1 - w / 2}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_EQ(At(*frame, x, y).a, 255);   // the ring is opaque
    }
    EXPECT_EQ(At(*frame, 64, 80).a, 0);         // the middle is clear
    EXPECT_EQ(At(*frame, w + 1, w + 1).a, 0);
    EXPECT_EQ(assets.Load("frames/cardOfTheDay"), frame);
}

TEST(PlaceholderAssets, FontsComeOnlyFromTheFontFolder) {
    PlaceholderAssets assets;
    EXPECT_TRUE(assets.FontFile());
    EXPECT_TRUE(assets.FontFile("DejaVuSansMono"));
    EXPECT_FALSE(assets.FontFile("NoSuchFace"));
    EXPECT_FALSE(assets.FontFile("../../../etc/passwd"));
    EXPECT_FALSE(assets.FontFile("dejavu/DejaVuSans"));
    EXPECT_FALSE(assets.FontFile(""));

    // Without fonts the faces are still made, without text, and the log says why.
    HeadlessEngine eng;
    PlaceholderAssets bare("/nonexistent/fonts", &eng.log());
    const TexturePtr card = bare.Card("Knight", 3);
    ASSERT_TRUE(card);
    EXPECT_EQ(WhitePixels(*card, 6, 118, 122, 150), 0);
    ASSERT_FALSE(eng.logs().Lines().empty());
    EXPECT_NE(eng.logs().Lines().back().text.find("no DejaVu font"), std::string::npos);
}

TEST(PlaceholderAssets, TonesByName) {
    PlaceholderAssets assets;
    const AudioClipPtr hit = assets.Tone("Hit");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->name, "Hit");
    EXPECT_EQ(hit->frequency, 22'050);
    EXPECT_EQ(hit->samples.size(), size_t(5513));
    EXPECT_NEAR(hit->length, 0.25f, 1e-4f);
    EXPECT_EQ(hit, assets.Tone("Hit"));
    EXPECT_NE(hit, assets.Tone("Hit", 1.0f));
    EXPECT_EQ(assets.Tone("Hit", 1.0f)->samples.size(), size_t(22'050));
    // It starts and ends quietly and is loud in between.
    EXPECT_EQ(hit->samples.front(), 0);
    EXPECT_LT(std::abs(hit->samples.back()), 50);
    int16_t peak = 0;
    for (int16_t s : hit->samples) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    EXPECT_GT(peak, 6000);
    EXPECT_EQ(assets.Tone("Hit")->samples, PlaceholderAssets().Tone("Hit")->samples);

    HeadlessEngine eng;
    AudioSystem& audio = AudioSystem::Of(eng.engine());
    const std::string_view names[] = {"Hit", "Spawn", "Victory"};
    PlaceholderAssets::Of(eng.engine()).RegisterTones(audio, names);
    EXPECT_EQ(audio.ClipCount(), 3u);
    ASSERT_TRUE(audio.Find("Victory"));
    EXPECT_EQ(audio.Find("Victory")->name, "Victory");
}

// A tone asked for again is the one made first, whatever was asked for in between (the textures
// write their keys in the same buffer), and its samples are those of a tone made afresh.
TEST(PlaceholderAssets, ATonesAskedForAgainIsTheOneMadeFirst) {
    PlaceholderAssets assets;
    const std::string_view longName = "AVeryLongUnitSoundNameAsTheTemplatesGiveIt";
    const AudioClipPtr first = assets.Tone(longName, 0.3f);
    const AudioClipPtr shortOne = assets.Tone("Hit");
    ASSERT_TRUE(assets.Unit(longName, 0));
    ASSERT_TRUE(assets.Icon("Hit#250"));
    EXPECT_EQ(assets.Tone(longName, 0.3f), first);
    EXPECT_EQ(assets.Tone("Hit"), shortOne);
    EXPECT_NE(assets.Tone(longName, 0.25f), first);
    // A name that looks like another's key is a tone of its own.
    EXPECT_NE(assets.Tone("Hit#250"), shortOne);
    EXPECT_EQ(assets.Tone("Hit#250")->name, "Hit#250");
    EXPECT_EQ(first->name, longName);
    EXPECT_EQ(first->samples, PlaceholderAssets().Tone(longName, 0.3f)->samples);
    EXPECT_EQ(assets.Tone("Hit")->samples, PlaceholderAssets().Tone("Hit")->samples);
}

// A tone is asked for as the templates are made, and played (if ever) much later: its samples are
// computed at their first read, and they are those of a tone computed at once.
TEST(PlaceholderAssets, ATonesSamplesAreComputedWhenFirstRead) {
    PlaceholderAssets assets;
    const AudioClipPtr music = assets.Tone("Music", 4.0f);
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->samples.Deferred());
    EXPECT_EQ(music->samples.size(), size_t(88'200));
    EXPECT_NEAR(music->length, 4.0f, 1e-4f);
    EXPECT_TRUE(assets.Tone("Music", 4.0f)->samples.Deferred());

    // The same samples as the formula gives, sample by sample.
    const int16_t sample = music->samples[1000];
    EXPECT_FALSE(music->samples.Deferred());
    const int steps[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    bool matchesAStep = false;
    for (int step : steps) {
        const double frequency = 220.0 * std::pow(2.0, step / 12.0);
        const double t = 1000.0 / 22'050;
        const double expected = 9000.0 * (1.0 - 1000.0 / 88'200) * std::sin(2 * std::numbers::pi * frequency * t);
        matchesAStep = matchesAStep || std::lround(expected) == sample;
    }
    EXPECT_TRUE(matchesAStep) << sample;
    // Another set of assets computes the very same samples.
    EXPECT_EQ(PlaceholderAssets().Tone("Music", 4.0f)->samples, music->samples);
}

// FreeType is opened with the first text drawn. Without it (here: a file of its name that is no
// library, found first by a fresh run of this program) the faces are made without text and the
// log names the library, as without fonts; nothing calls into the missing library.
TEST(PlaceholderAssets, FreetypeIsOpenedForTheFirstText) {
    PlaceholderAssets assets;
    ASSERT_TRUE(assets.Card("Knight", 3));
    EXPECT_EQ(FreetypeLibraryError(), "");
    void* loaded = dlopen(kFreetypeLibrary, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr);
    if (loaded) dlclose(loaded);
}

TEST(PlaceholderAssetsDeathTest, WithoutFreetypeFacesHaveNoTextAndTheLogSaysWhy) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("drovn-assets-freetype-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / kFreetypeLibrary) << "not a library\n";
    const char* const before = std::getenv("LD_LIBRARY_PATH");
    const std::string kept = before ? before : "";
    setenv("LD_LIBRARY_PATH", (folder.string() + (kept.empty() ? "" : ":" + kept)).c_str(), 1);
    EXPECT_EXIT(
        {
            HeadlessEngine eng;
            PlaceholderAssets assets(PlaceholderAssets::kDebianFontDirectory, &eng.log());
            const TexturePtr card = assets.Card("Knight", 3);
            const bool plain = card && WhitePixels(*card, 6, 118, 122, 150) == 0;
            const std::string said = eng.logs().Lines().empty() ? "" : eng.logs().Lines().back().text;
            std::fprintf(stderr, "%s\n", said.c_str());
            std::_Exit(plain ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "placeholder assets: no FreeType, card faces have no text: .*libfreetype\\.so\\.6: file too short");
    if (before) setenv("LD_LIBRARY_PATH", kept.c_str(), 1);
    else unsetenv("LD_LIBRARY_PATH");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace Quarrystone::Platform

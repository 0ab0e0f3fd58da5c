#include "platform/assets/assets.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <tuple>
#include <numbers>
#include <vector>

#include "platform/assets/freetype_library.h"
#include "platform/engine/engine.h"

namespace Quarrystone::Platform {
namespace {

uint32_t Fnv(std::string_view s) noexcept {
    uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

struct Rgba {
    float r, g, b, a;
};
Rgba Unpack(uint32_t c) {
    return {float(c >> 24 & 255) / 255, float(c >> 16 & 255) / 255, float(c >> 8 & 255) / 255, float(c & 255) / 255};
}
Rgba Shade(Rgba c, float k) { return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a}; }

// A colour of its own for a name: a hue from the name, fairly saturated.
Rgba NameColor(std::string_view name) {
    const float hue = float(Fnv(name) % 360) / 60.0f;
    const float x = 1 - std::abs(std::fmod(hue, 2.0f) - 1);
    const std::array<Rgba, 6> sextants = {{{1, x, 0, 1}, {x, 1, 0, 1}, {0, 1, x, 1},
                                           {0, x, 1, 1}, {x, 0, 1, 1}, {1, 0, x, 1}}};
    const Rgba c = sextants[static_cast<size_t>(hue) % 6];
    return {0.25f + c.r * 0.6f, 0.25f + c.g * 0.6f, 0.25f + c.b * 0.6f, 1};
}

class Raster {
public:
    Raster(std::string name, int w, int h) {
        t_.name = std::move(name);
        t_.width = w;
        t_.height = h;
        t_.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    }

    // Lays `c` over the pixel with the given coverage.
    void Blend(int x, int y, Rgba c, float coverage) {
        if (x < 0 || y < 0 || x >= t_.width || y >= t_.height) return;
        const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
        if (a <= 0) return;
        uint8_t* p = &t_.pixels[(static_cast<size_t>(y) * t_.width + x) * 4];
        if (a >= 1) {   // what lies below is covered: the colour alone
            Opaque(c, p);
            return;
        }
        const float da = p[3] / 255.0f;
        const float oa = a + da * (1 - a);
        const auto mix = [&](float src, uint8_t dst) {
            return static_cast<uint8_t>(std::lround((src * a + dst / 255.0f * da * (1 - a)) / oa * 255));
        };
        p[0] = mix(c.r, p[0]);
        p[1] = mix(c.g, p[1]);
        p[2] = mix(c.b, p[2]);
        p[3] = static_cast<uint8_t>(std::lround(oa * 255));
    }

    void FillRect(int x0, int y0, int x1, int y1, Rgba c) {   // [x0, x1) × [y0, y1)
        for (int y = y0; y < y1; ++y) Span(x0, x1, y, c);
    }

    // Anti-aliased by the distance of each pixel's centre from the edge.
    void FillCircle(float cx, float cy, float r, Rgba c) {
        for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
            for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) Round(x, y, x + 0.5f - cx, y + 0.5f - cy, r, c);
    }

    void FillDiamond(float cx, float cy, float r, Rgba c) {
        for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
            for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
                const float d = std::abs(x + 0.5f - cx) + std::abs(y + 0.5f - cy);
                Blend(x, y, c, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
            }
    }

    // The rows and columns whose pixel centres lie between the corners' centres are at distance 0
    // from the straight edges' inside: in those rows those columns are fully covered, a span.
    void FillRoundedRect(float x0, float y0, float x1, float y1, float radius, Rgba c) {
        const float left = x0 + radius, right = x1 - radius, top = y0 + radius, bottom = y1 - radius;
        const int xs = int(x0), xe = int(std::ceil(x1));
        int inFrom = xs;
        while (inFrom < xe && inFrom + 0.5f < left) ++inFrom;
        int inTo = inFrom;
        while (inTo < xe && inTo + 0.5f <= right) ++inTo;
        for (int y = int(y0); y < int(std::ceil(y1)); ++y) {
            const float cy = y + 0.5f;
            const float py = std::clamp(cy, top, bottom);
            const bool straight = py == cy && radius + 0.5f >= 1;
            for (int x = xs; x < xe; ++x) {
                if (straight && x == inFrom && inFrom < inTo) {
                    Span(inFrom, inTo, y, c);
                    x = inTo - 1;
                    continue;
                }
                Round(x, y, x + 0.5f - std::clamp(x + 0.5f, left, right), cy - py, radius, c);
            }
        }
    }

    Texture& texture() { return t_; }
    int width() const { return t_.width; }

private:
    static constexpr float kMargin = 1.0f / 64;

    // The pixel at (dx, dy) from a round edge's centre of radius r, covered by how far inside it
    // lies (its distance's). A pixel surely inside by half a pixel is fully covered, one surely
    // outside by half a pixel not at all: the squared distance tells those, its margin keeping
    // the rounding away from where the distance itself decides.
    void Round(int x, int y, float dx, float dy, float r, Rgba c) {
        const float squared = dx * dx + dy * dy, inner = r - 0.5f - kMargin, outer = r + 0.5f + kMargin;
        if (squared >= outer * outer) return;
        if (inner > 0 && squared <= inner * inner) {
            Blend(x, y, c, 1);
            return;
        }
        Blend(x, y, c, std::clamp(r - std::hypot(dx, dy) + 0.5f, 0.0f, 1.0f));
    }

    // The colour's bytes where it covers a pixel: what Blend's mix gives at full coverage.
    // (The last colour's bytes are kept: a shape's pixels are one colour.)
    void Opaque(Rgba c, uint8_t* p) {
        if (c.r != opaque_.r || c.g != opaque_.g || c.b != opaque_.b) {
            opaque_ = c;
            opaqueBytes_[0] = static_cast<uint8_t>(std::lround(c.r * 255));
            opaqueBytes_[1] = static_cast<uint8_t>(std::lround(c.g * 255));
            opaqueBytes_[2] = static_cast<uint8_t>(std::lround(c.b * 255));
            opaqueBytes_[3] = 255;
        }
        std::memcpy(p, opaqueBytes_, 4);
    }

    // [x0, x1) of row y fully covered by `c`.
    void Span(int x0, int x1, int y, Rgba c) {
        if (y < 0 || y >= t_.height) return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, t_.width);
        if (x0 >= x1) return;
        uint8_t* row = &t_.pixels[static_cast<size_t>(y) * t_.width * 4];
        if (std::clamp(c.a, 0.0f, 1.0f) < 1) {
            // A blend depends on the pixel below alone: a run of equal pixels takes the first's result.
            uint8_t below[4], blended[4];
            for (int x = x0; x < x1; ++x) {
                uint8_t* p = row + static_cast<size_t>(x) * 4;
                if (x > x0 && std::memcmp(p, below, 4) == 0) {
                    std::memcpy(p, blended, 4);
                    continue;
                }
                std::memcpy(below, p, 4);
                Blend(x, y, c, 1);
                std::memcpy(blended, p, 4);
            }
            return;
        }
        uint8_t bytes[4];
        Opaque(c, bytes);
        for (int x = x0; x < x1; ++x) std::memcpy(row + static_cast<size_t>(x) * 4, bytes, 4);
    }

    Texture t_;
    Rgba opaque_{-1, -1, -1, -1};
    uint8_t opaqueBytes_[4] = {};
};

// The code points of UTF-8 text into `out` (its room kept); a broken sequence gives U+FFFD and goes on.
void Decode(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<uint8_t>(s[i]);
        const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto c = static_cast<uint8_t>(s[i + k]);
            ok = ok && (c >> 6) == 2;
            cp = cp << 6 | (c & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? len : 1;
    }
}

// A glyph of a face at a size as FreeType gives it: its advance when loaded (how texts are
// measured) and, rendered, its coverage bitmap (rows of `width`), where it stands from the pen
// and its advance. Most faces share their letters, so each is loaded once.
struct Glyph {
    int measured = -1;            // the advance in whole pixels; -1: the face has no such glyph
    bool drawable = false;
    int left = 0, top = 0, advance = 0;
    unsigned width = 0, rows = 0;
    std::vector<uint8_t> coverage;
};

// The glyphs loaded, by face, pixel size and code point; let go of all at once past a bound
// (texts are short names, but a name is outside input).
using Glyphs = std::map<std::tuple<FT_Face, int, char32_t>, Glyph>;
constexpr size_t kMaxGlyphs = 4096;

}  // namespace

struct PlaceholderAssets::Fonts {
    FT_Library library = nullptr;
    std::map<std::string, FT_Face, std::less<>> faces;
    std::vector<char32_t> chars;   // the text being drawn, its room kept between faces drawn
    Glyphs glyphs;
    // The bold face's file, looked up once (it is drawn on most faces).
    bool boldLooked = false;
    std::optional<std::filesystem::path> bold;
    ~Fonts() {
        for (auto& [name, face] : faces)
            if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

PlaceholderAssets& PlaceholderAssets::Of(Engine& engine) {
    struct Slot {
        std::unique_ptr<PlaceholderAssets> assets;
    };
    Slot& slot = engine.Statics<Slot>();
    if (!slot.assets) slot.assets = std::make_unique<PlaceholderAssets>(kDebianFontDirectory, &engine.log());
    return *slot.assets;
}

PlaceholderAssets::PlaceholderAssets(std::filesystem::path fontDirectory, Logger* log)
    : fontDirectory_(std::move(fontDirectory)), log_(log), fonts_(std::make_unique<Fonts>()) {}

PlaceholderAssets::~PlaceholderAssets() = default;

std::optional<std::filesystem::path> PlaceholderAssets::FontFile(std::string_view face) const {
    // Face names only: no path may reach outside the font folder.
    if (face.empty() || face.find_first_of("/\\") != std::string_view::npos || face.find("..") != std::string_view::npos)
        return std::nullopt;
    std::filesystem::path file = fontDirectory_ / (std::string(face) + ".ttf");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

const std::optional<std::filesystem::path>& PlaceholderAssets::BoldFont() {
    if (!fonts_->boldLooked) {
        fonts_->bold = FontFile("DejaVuSans-Bold");
        fonts_->boldLooked = true;
    }
    return fonts_->bold;
}

namespace {

// The glyph of `c` in `face` at `px` pixels, loaded and rendered the first time it is asked for
// (rendering the loaded glyph is what loading it with FT_LOAD_RENDER does).
const Glyph& GlyphOf(Glyphs& glyphs, FT_Face face, int px, char32_t c) {
    if (glyphs.size() >= kMaxGlyphs) glyphs.clear();
    auto [at, made] = glyphs.try_emplace({face, px, c});
    Glyph& glyph = at->second;
    if (!made) return glyph;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0) return glyph;
    const FT_GlyphSlot g = face->glyph;
    glyph.measured = static_cast<int>(g->advance.x >> 6);
    if (FT_Render_Glyph(g, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_Bitmap& bm = g->bitmap;
    glyph.drawable = true;
    glyph.left = g->bitmap_left;
    glyph.top = g->bitmap_top;
    glyph.advance = static_cast<int>(g->advance.x >> 6);
    glyph.width = bm.width;
    glyph.rows = bm.rows;
    glyph.coverage.resize(static_cast<size_t>(bm.width) * bm.rows);
    for (unsigned row = 0; row < bm.rows; ++row)
        for (unsigned col = 0; col < bm.width; ++col)
            glyph.coverage[row * bm.width + col] = bm.buffer[row * static_cast<unsigned>(std::abs(bm.pitch)) + col];
    return glyph;
}

// Draws text centred on (cx, baseline), shrunk until it fits `maxWidth`; false without the font.
bool DrawText(FT_Library& library, std::map<std::string, FT_Face, std::less<>>& faces, std::vector<char32_t>& chars, Glyphs& glyphs,
              const std::optional<std::filesystem::path>& file, Raster& canvas, std::string_view text,
              float cx, int baseline, int size, int maxWidth, Rgba color) {
    if (!file) return false;
    if (!library && (!FreetypeLibraryError().empty() || FT_Init_FreeType(&library) != 0)) return false;
    auto found = faces.find(file->native());
    if (found == faces.end()) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, file->c_str(), 0, &face) != 0) face = nullptr;
        found = faces.emplace(file->native(), face).first;
    }
    FT_Face face = found->second;
    if (!face) return false;
    Decode(text, chars);
    int px = size;
    int width = 0;
    for (; px >= 6; --px) {
        width = 0;
        for (char32_t c : chars)
            if (const int advance = GlyphOf(glyphs, face, px, c).measured; advance >= 0) width += advance;
        if (width <= maxWidth) break;
    }
    // Below the smallest size tried the text is drawn at the size FreeType was last set to.
    const int drawn = std::max(px, 6);
    int pen = static_cast<int>(std::lround(cx - width / 2.0f));
    for (char32_t c : chars) {
        const Glyph& g = GlyphOf(glyphs, face, drawn, c);
        if (!g.drawable) continue;
        for (unsigned row = 0; row < g.rows; ++row)
            for (unsigned col = 0; col < g.width; ++col)
                canvas.Blend(pen + g.left + static_cast<int>(col), baseline - g.top + static_cast<int>(row), color,
                             g.coverage[row * g.width + col] / 255.0f);
        pen += g.advance;
    }
    return true;
}

// Up to two letters standing for a name: the first letter and the next capital, or the second
// letter ("goldIcon" → "GI", "Knight" → "KN").
std::string Initials(std::string_view name) {
    std::string out;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            break;
        }
    for (size_t i = 1; i < name.size() && out.size() == 1; ++i)
        if (std::isupper(static_cast<unsigned char>(name[i])) || std::isdigit(static_cast<unsigned char>(name[i])))
            out += name[i];
    if (out.size() == 1 && name.size() > 1 && std::isalpha(static_cast<unsigned char>(name[1])))
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(name[1])));
    return out;
}

}  // namespace

uint32_t PlaceholderAssets::SideColor(int side) noexcept {
    switch (side) {
    case 0: return 0xD83A3AFFu;   // red
    case 1: return 0x3A6FD8FFu;   // blue
    default: return 0x9A9A9AFFu;  // neutral
    }
}

template <class Make>
TexturePtr PlaceholderAssets::Cached(std::string_view key, Make&& make) {
    if (auto found = textures_.find(key); found != textures_.end()) return found->second;
    std::string kept(key);
    auto texture = std::make_shared<const Texture>(make());
    textures_.emplace(std::move(kept), texture);
    return texture;
}

const std::string& PlaceholderAssets::KeyOf(std::string_view kind, std::string_view name, std::optional<int> number) {
    key_.assign(kind).append(name);
    if (number) {
        char digits[16];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), *number);
        key_.append("/").append(digits, written.ptr);
    }
    return key_;
}

TexturePtr PlaceholderAssets::Unit(std::string_view name, int side) {
    const std::string& key = KeyOf("units/", name, side);
    return Cached(key, [&] {
        Raster c(key, kUnitSize, kUnitSize);
        const Rgba team = Unpack(SideColor(side));
        c.FillCircle(32, 32, 28, Shade(team, 0.55f));
        c.FillCircle(32, 32, 25, team);
        c.FillCircle(32, 32, 12, NameColor(name));   // the unit's own mark
        DrawText(fonts_->library, fonts_->faces, fonts_->chars, fonts_->glyphs, BoldFont(), c, Initials(name), 32, 38, 16, 40,
                 {1, 1, 1, 1});
        return std::move(c.texture());
    });
}

TexturePtr PlaceholderAssets::Building(std::string_view name, int side) {
    const std::string& key = KeyOf("buildings/", name, side);
    return Cached(key, [&] {
        Raster c(key, kUnitSize, kUnitSize);
        const Rgba team = Unpack(SideColor(side));
        const Rgba dark = Shade(team, 0.55f);
        c.FillRect(8, 20, 56, 60, dark);
        c.FillRect(11, 23, 53, 57, team);
        for (int tooth = 0; tooth < 4; ++tooth) c.FillRect(8 + tooth * 14, 10, 8 + tooth * 14 + 8, 22, dark);
        c.FillRect(27, 40, 37, 57, NameColor(name));   // the door
        return std::move(c.texture());
    });
}

TexturePtr PlaceholderAssets::Projectile(std::string_view name, int side) {
    const std::string& key = KeyOf("projectiles/", name, side);
    return Cached(key, [&] {
        Raster c(key, kProjectileSize, kProjectileSize);
        const Rgba team = Unpack(SideColor(side));
        c.FillDiamond(8, 8, 7, Shade(team, 0.55f));
        c.FillDiamond(8, 8, 5, Shade(team, 1.4f));
        return std::move(c.texture());
    });
}

TexturePtr PlaceholderAssets::Card(std::string_view name, int cost) {
    const std::string& key = KeyOf("cards/", name, cost);
    return Cached(key, [&] {
        Raster c(key, kCardWidth, kCardHeight);
        const Rgba own = NameColor(name);
        c.FillRoundedRect(0, 0, kCardWidth, kCardHeight, 10, {0.93f, 0.86f, 0.62f, 1});   // the frame
        c.FillRoundedRect(6, 6, kCardWidth - 6, kCardHeight - 6, 7, Shade(own, 0.6f));
        c.FillRoundedRect(12, 30, kCardWidth - 12, 112, 5, own);                         // the picture
        c.FillCircle(64, 71, 24, Shade(own, 1.35f));
        c.FillRect(6, 118, kCardWidth - 6, 150, {0.1f, 0.1f, 0.12f, 0.85f});             // the name band
        const auto& bold = BoldFont();
        const bool text = DrawText(fonts_->library, fonts_->faces, fonts_->chars, fonts_->glyphs, bold, c, name, 64, 140, 15, kCardWidth - 18,
                                   {1, 1, 1, 1});
        if (cost >= 0 && cost <= 99) {
            c.FillCircle(22, 22, 17, {0.16f, 0.2f, 0.6f, 1});   // the cost gem
            c.FillCircle(22, 22, 14, {0.45f, 0.3f, 0.9f, 1});
            DrawText(fonts_->library, fonts_->faces, fonts_->chars, fonts_->glyphs, bold, c, std::to_string(cost), 22, 29, 18, 26, {1, 1, 1, 1});
        }
        if (!text && log_) {
            const std::string noLibrary = bold ? FreetypeLibraryError() : std::string();
            log_->Warning(noLibrary.empty() ? "placeholder assets: no DejaVu font in " + fontDirectory_.string()
                                            : "placeholder assets: no FreeType, card faces have no text: " + noLibrary);
        }
        return std::move(c.texture());
    });
}

TexturePtr PlaceholderAssets::Icon(std::string_view name) {
    const std::string& key = KeyOf("icons/", name);
    return Cached(key, [&] {
        Raster c(key, kIconSize, kIconSize);
        const Rgba own = NameColor(name);
        c.FillRoundedRect(2, 2, 62, 62, 12, Shade(own, 0.6f));
        c.FillRoundedRect(5, 5, 59, 59, 10, own);
        DrawText(fonts_->library, fonts_->faces, fonts_->chars, fonts_->glyphs, BoldFont(), c, Initials(name), 32, 41, 24, 52,
                 {1, 1, 1, 1});
        return std::move(c.texture());
    });
}

TexturePtr PlaceholderAssets::Frame(std::string_view name) {
    const std::string& key = KeyOf("frames/", name);
    return Cached(key, [&] {
        Raster c(key, kCardWidth, kCardHeight);
        const Rgba own = NameColor(name);
        const Rgba dark = Shade(own, 0.6f);
        const int w = kFrameWidth;
        c.FillRect(0, 0, kCardWidth, w, dark);
        c.FillRect(0, kCardHeight - w, kCardWidth, kCardHeight, dark);
        c.FillRect(0, w, w, kCardHeight - w, dark);
        c.FillRect(kCardWidth - w, w, kCardWidth, kCardHeight - w, dark);
        c.FillRect(2, 2, kCardWidth - 2, w - 2, own);
        c.FillRect(2, kCardHeight - w + 2, kCardWidth - 2, kCardHeight - 2, own);
        c.FillRect(2, w - 2, w - 2, kCardHeight - w + 2, own);
        c.FillRect(kCardWidth - w + 2, w - 2, kCardWidth - 2, kCardHeight - w + 2, own);
        return std::move(c.texture());
    });
}

TexturePtr PlaceholderAssets::Load(std::string_view path) {
    const auto slash = path.find('/');
    if (slash == std::string_view::npos) return nullptr;
    const std::string_view kind = path.substr(0, slash);
    std::string_view rest = path.substr(slash + 1);
    if (kind == "icons") return rest.empty() ? nullptr : Icon(rest);
    if (kind == "frames") return rest.empty() ? nullptr : Frame(rest);
    // <name>/<number>
    const auto last = rest.rfind('/');
    if (last == std::string_view::npos || last == 0) return nullptr;
    const std::string_view name = rest.substr(0, last);
    const std::string_view digits = rest.substr(last + 1);
    int number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size()) return nullptr;
    if (kind == "units") return Unit(name, number);
    if (kind == "buildings") return Building(name, number);
    if (kind == "projectiles") return Projectile(name, number);
    if (kind == "cards") return Card(name, number);
    return nullptr;
}

AudioClipPtr PlaceholderAssets::Tone(std::string_view name, float seconds) {
    const float length = std::clamp(seconds, 0.01f, 10.0f);
    // "<name>#<milliseconds>", written in the kept key buffer: a tone asked for again (each unit
    // visual's copy asks for its sounds) costs a look-up and nothing from the heap.
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), std::lround(length * 1000));
    const std::string& key = key_.assign(name).append("#").append(digits, written.ptr);
    if (auto found = clips_.find(key); found != clips_.end()) return found->second;
    // A note of the pentatonic scale over two octaves from A3, chosen by the name.
    constexpr std::array<int, 10> steps = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    const int step = steps[Fnv(name) % steps.size()];
    const double frequency = 220.0 * std::pow(2.0, step / 12.0);
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(name);
    clip->frequency = 22'050;
    clip->channels = 1;
    const auto count = static_cast<size_t>(std::lround(length * clip->frequency));
    clip->length = static_cast<float>(count) / clip->frequency;
    // Computed when the clip is first played into a mixer (or read otherwise), not here: the
    // templates ask for every tone as they are made, and a headless run only records sounds.
    clip->samples = AudioSamples(count, [frequency, rate = clip->frequency](std::span<int16_t> samples) {
        const size_t count = samples.size();
        for (size_t i = 0; i < count; ++i) {
            const double t = double(i) / rate;
            const double fade = 1.0 - double(i) / count;                 // to silence at the end
            const double attack = std::min(1.0, t / 0.005);             // no click at the start
            samples[i] = static_cast<int16_t>(
                std::lround(9000.0 * attack * fade * std::sin(2 * std::numbers::pi * frequency * t)));
        }
    });
    clips_.emplace(key, clip);
    return clip;
}

void PlaceholderAssets::RegisterTones(AudioSystem& audio, std::span<const std::string_view> names) {
    for (std::string_view n : names) audio.Register(Tone(n));
}

}  // namespace Quarrystone::Platform

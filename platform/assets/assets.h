#pragma once
// Placeholder assets, generated on first request and kept by name. No original art or sound
// exists, so the client draws these instead: shapes of units, buildings and projectiles in their
// side's colour, card faces showing the card's name and cost, icons by name and short tones for
// sounds. The same name always gives the same pixels and samples.
//
// By path, as resources are loaded:
//   "units/<name>/<side>", "buildings/<name>/<side>", "projectiles/<name>/<side>"   side 0 red,
//                                                                                  1 blue, 2 neutral
//   "cards/<name>/<cost>", "icons/<name>", "frames/<name>"   a frame: a card-sized ring, clear inside
// Text is set in the DejaVu fonts that Debian installs (fonts-dejavu-core).

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/render/texture.h"

namespace Quarrystone::Platform {

class Engine;
class Logger;

class PlaceholderAssets {
public:
    // The engine's set, made at first use (missing fonts go to its log).
    static PlaceholderAssets& Of(Engine& engine);

    // `fontDirectory`: where the DejaVu fonts are; `log`: where a missing font is reported.
    explicit PlaceholderAssets(std::filesystem::path fontDirectory = kDebianFontDirectory, Logger* log = nullptr);
    ~PlaceholderAssets();
    PlaceholderAssets(const PlaceholderAssets&) = delete;
    PlaceholderAssets& operator=(const PlaceholderAssets&) = delete;

    static inline const std::filesystem::path kDebianFontDirectory = "/usr/share/fonts/truetype/dejavu";
    // The font file of a DejaVu face ("DejaVuSans", "DejaVuSans-Bold", "DejaVuSansMono" …), when
    // it is there.
    std::optional<std::filesystem::path> FontFile(std::string_view face = "DejaVuSans") const;

    static constexpr int kUnitSize = 64;
    static constexpr int kProjectileSize = 16;
    static constexpr int kCardWidth = 128;
    static constexpr int kCardHeight = 160;
    static constexpr int kIconSize = 64;

    TexturePtr Unit(std::string_view name, int side);
    TexturePtr Building(std::string_view name, int side);
    TexturePtr Projectile(std::string_view name, int side);
    // A card face; a cost below 0 or above 99 shows no cost.
    TexturePtr Card(std::string_view name, int cost);
    TexturePtr Icon(std::string_view name);
    // A ring of kFrameWidth pixels round a clear middle, the size of a card face.
    TexturePtr Frame(std::string_view name);
    static constexpr int kFrameWidth = 10;
    // Null for a path of no known form.
    TexturePtr Load(std::string_view path);

    // A short tone whose pitch follows the name: 22,050 Hz, mono, fading out. Its samples are
    // computed when they are first read (played into a mixer), not when it is asked for.
    AudioClipPtr Tone(std::string_view name, float seconds = 0.25f);
    // A tone for each name, registered as that clip.
    void RegisterTones(AudioSystem& audio, std::span<const std::string_view> names);

    // The colour of a side (0 red, 1 blue, other neutral) as 0xRRGGBBAA.
    static uint32_t SideColor(int side) noexcept;
    size_t CachedCount() const noexcept { return textures_.size() + clips_.size(); }

private:
    struct Fonts;
    const std::optional<std::filesystem::path>& BoldFont();
    // The texture under key, made by make() the first time: a texture asked for again costs a
    // look-up and nothing from the heap.
    template <class Make>
    TexturePtr Cached(std::string_view key, Make&& make);
    // "<kind><name>" and, when number is set, "/<number>", written in a kept buffer.
    const std::string& KeyOf(std::string_view kind, std::string_view name, std::optional<int> number = std::nullopt);

    std::filesystem::path fontDirectory_;
    Logger* log_;
    std::unique_ptr<Fonts> fonts_;
    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::string key_;   // KeyOf's buffer
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
};

}  // namespace Quarrystone::Platform

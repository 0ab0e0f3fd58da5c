#pragma once
// Font assets of the rich text: a face and the fonts it falls back to for the characters its face
// lacks. A rich text's `font` names an asset registered here (a name that is no asset names a face
// itself); the window's painter draws and measures each character with the first face of the asset
// and its fallbacks that has it, headless metrics ignore faces.
//
//   auto main = std::make_shared<FontAsset>(FontAsset{.name = "Main", .face = "DejaVuSans"});
//   main->fallbackFontAssetTable.push_back(japanese);
//   FontAssets::Of(engine).Register(main);
//   richText.font = "Main";

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quarrystone::Platform {

class Engine;

struct FontAsset {
    std::string name{};
    std::string face{};   // a font by name, as the painter finds fonts (empty: the default face)
    std::vector<std::shared_ptr<FontAsset>> fallbackFontAssetTable{};
};

class FontAssets {
public:
    // The faces looked at for one character, at most (an asset, its fallbacks, theirs, ...).
    static constexpr size_t MaxFaces = 16;

    // The engine's assets (made at first use; kept across restarts).
    static FontAssets& Of(Engine& engine);

    // Adds the asset under its name, replacing one of the same name.
    void Register(std::shared_ptr<FontAsset> asset);
    void Unregister(std::string_view name);
    std::shared_ptr<FontAsset> Find(std::string_view name) const;

    // The assets a text in the named font asks for a character, in order: the asset, then its
    // fallbacks depth first, each asset once and at most MaxFaces (a cycle of fallbacks ends).
    // Empty when the name is no asset. Reuses the vector's room.
    void Chain(std::string_view font, std::vector<const FontAsset*>& out) const;

private:
    std::vector<std::shared_ptr<FontAsset>> assets_;
};

}  // namespace Quarrystone::Platform

/*
 * Keeps a list of shared font assets with unique names and flattens an asset's tree of fallbacks
 * into the order in which faces are tried.
 */
#include "platform/ui/font_asset.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace Quarrystone::Platform {

FontAssets& FontAssets::Of(Engine& engine) { return engine.Statics<FontAssets>(); }

void FontAssets::Register(std::shared_ptr<FontAsset> asset) {
    if (!asset) return;
    // Removing the old entry first keeps names unique, so the first match in Find and Chain is the
    // only one.
    Unregister(asset->name);
    assets_.push_back(std::move(asset));
}

void FontAssets::Unregister(std::string_view name) {
    std::erase_if(assets_, [&](const std::shared_ptr<FontAsset>& a) { return a->name == name; });
}

std::shared_ptr<FontAsset> FontAssets::Find(std::string_view name) const {
    for (const auto& a : assets_)
        if (a->name == name) return a;
    return nullptr;
}

namespace {

void Walk(const FontAsset& asset, std::vector<const FontAsset*>& out) {
    // The check against out ends cycles. If A falls back to B and C, and B to D, the order is A,
    // B, D, C.
    if (out.size() >= FontAssets::MaxFaces || std::find(out.begin(), out.end(), &asset) != out.end()) return;
    out.push_back(&asset);
    for (const auto& fallback : asset.fallbackFontAssetTable)
        if (fallback) Walk(*fallback, out);
}

}  // namespace

// The pointers put in out do not own their assets, so they must not outlive them.
void FontAssets::Chain(std::string_view font, std::vector<const FontAsset*>& out) const {
    out.clear();
    for (const auto& a : assets_)
        if (a->name == font) {
            Walk(*a, out);
            return;
        }
}

}  // namespace Quarrystone::Platform

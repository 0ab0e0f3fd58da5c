/*
 * Reduces a material to a tint and a flash colour, then applies them in one of two ways. Without a
 * texture both are folded into each vertex colour. With one, the flash is drawn as separate
 * additive geometry through a white copy of the texture that keeps only its alpha. Those copies
 * are cached per texture on the painter, which also reuses its pixel and vertex buffers between
 * calls.
 */
#include "platform/backends/sdl2/unit_material.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

#include "platform/backends/sdl2/sdl_painter.h"
#include "platform/render/material.h"

namespace Quarrystone::Platform {

namespace {

float Unit01(float v) noexcept { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

UnitMaterialLook UnitMaterialLookOf(const Material* material) noexcept {
    UnitMaterialLook look;
    if (!material) return look;
    if (material->HasProperty(MaterialProperty::Color)) look.tint = material->color();
    if (material->HasProperty(MaterialProperty::DissolveAmount)) {
        const float amount = material->GetFloat(MaterialProperty::DissolveAmount);
        // A non-finite amount falls back to 1, so the unit stays whole, whereas a non-finite flash
        // channel falls back to 0 and adds nothing.
        look.tint.a *= std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 1.0f;
    }
    if (material->HasProperty(MaterialProperty::DamageColor)) {
        const glm::vec4 d = material->GetColor(MaterialProperty::DamageColor);
        look.flash = {Unit01(d.r), Unit01(d.g), Unit01(d.b)};
    }
    return look;
}

glm::vec4 UntexturedColor(const UnitMaterialLook& look, glm::vec4 vertexColor) noexcept {
    const glm::vec4 c = look.tint * vertexColor;
    // The flash is added after the tint, so a black tint can still flash, and alpha is left out of
    // the sum. With tint 0.8, vertex 1 and flash 0.5 a channel reaches 1.3 and is cut to 1.
    return glm::clamp(glm::vec4(glm::vec3(c) + look.flash, c.a), glm::vec4(0.0f), glm::vec4(1.0f));
}

SDL_Texture* SdlPainter::SilhouetteOf(const TexturePtr& texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->pixels.size() != static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4)
        return nullptr;
    CachedTexture& cached = CacheEntry(silhouetteTextures_, texture.get());
    // The cache is keyed by address, which a new texture can reuse once the old one is freed; the
    // source check then forces a rebuild.
    if (cached.texture && cached.source.lock() != texture) {
        DestroyTexture(cached.texture);
        cached.texture = nullptr;
    }
    if (!cached.texture) {
        cached.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, texture->width,
                                           texture->height);
        record_.TextureWritten();
        if (!cached.texture) {
            // Dropping the entry leaves no null texture in the cache, and the next call tries
            // again. The reference into the cache is dead from here.
            silhouetteTextures_.erase(texture.get());
            return nullptr;
        }
        // White wherever the picture is, as opaque as it: the flash is added through it.
        std::vector<uint8_t>& pixels = pixelScratch_;
        pixels.assign(texture->pixels.begin(), texture->pixels.end());
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
        SDL_UpdateTexture(cached.texture, nullptr, pixels.data(), texture->width * 4);
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_ADD);
        SDL_SetTextureScaleMode(cached.texture,
                                texture->filter == Texture::Filter::Bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        cached.source = texture;
    }
    cached.usedFrame = frame_;
    return cached.texture;
}

void SdlPainter::DrawFlash(const TexturePtr& texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& triangles,
                           const UnitMaterialLook& look) {
    SDL_Texture* silhouette = SilhouetteOf(texture);
    if (!silhouette || !look.HasFlash()) return;
    flashVertices_ = vertices;
    for (SDL_Vertex& v : flashVertices_) {
        const float a = static_cast<float>(v.color.a) / 255.0f;
        // Only the vertex alpha survives, so a fading unit's flash fades with it. A flash channel
        // of 0.5 gives 127.5 and rounds to 128; the 0..1 range keeps the result within a byte.
        v.color = {static_cast<Uint8>(std::lround(look.flash.r * 255.0f)), static_cast<Uint8>(std::lround(look.flash.g * 255.0f)),
                   static_cast<Uint8>(std::lround(look.flash.b * 255.0f)), static_cast<Uint8>(std::lround(a * 255.0f))};
    }
    record_.Geometry(silhouette, flashVertices_.data(), static_cast<int>(flashVertices_.size()), triangles.data(),
                       static_cast<int>(triangles.size()));
}

}  // namespace Quarrystone::Platform

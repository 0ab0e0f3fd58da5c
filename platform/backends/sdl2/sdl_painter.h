#pragma once
// Draws one frame from the components' state with an SDL renderer: every camera (by depth) its
// world from far to near (meshes, lines, trails, particles; only the objects of the layers in
// its culling mask; meshes through the global fog) and the drawing made after it
// rendered, then the interface's draw list back
// to front with its clipping masks (the particle systems of screen-space overlay canvases in their
// places among it; a canvas below a root canvas that only moves is copied from a texture of its
// own, see sdl_canvas_cache.h), then the alert panel. It keeps the SDL textures of images,
// fonts and rendered texts between frames and lets go of those no longer drawn. Internal to the
// SDL2 backend.

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/backends/sdl2/sdl_canvas_cache.h"
#include "platform/backends/sdl2/sdl_frame_record.h"
#include "platform/backends/sdl2/unit_material.h"
#include "platform/engine/engine.h"
#include "platform/render/particles.h"
#include "platform/render/texture.h"
#include "platform/services/native_alerts.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/ui_types.h"

namespace Quarrystone::Platform {

class Camera;
class Canvas;
class DrawnComponent;
class FontAssets;
class RenderWorld;
class Material;
class RectTransform;
class Text;
struct DrawCommand;
struct FontAsset;
struct UiDrawItem;
struct UiWaitingItem;

// It is also the window's text metrics: texts measure in the fonts they are drawn with.
class SdlPainter final : public ITextMetrics {
public:
    SdlPainter(SDL_Renderer* renderer, Logger& log);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Asked first; then the defaults (the placeholder art and the DejaVu faces by name).
    std::function<TexturePtr(std::string_view)> textureSource, defaultTextures;
    std::function<std::filesystem::path(std::string_view)> fontSource, defaultFonts;
    // The font assets a rich text's font may name (their faces and fallbacks); null: none.
    const FontAssets* fontAssets = nullptr;

    // Records everything but the debug panel; nothing reaches the renderer before Replay. A
    // steady frame (the same things drawn again) takes nothing from the heap: textures, fonts
    // and rendered texts are found by name without making a key.
    void Draw(Engine& engine, const NativeAlerts* alerts);
    // Whether the frame Draw recorded differs from the one last replayed (the screen's).
    bool Changed() const { return record_.Changed(); }
    // Draws the recorded frame into the renderer's target (left drawn, not presented).
    void Replay() { record_.Replay(); }
    // The screen lost what was last replayed (exposed, resized, drawn over): the next frame differs.
    void ForgetShown() noexcept { record_.Forget(); }
    // After the sources change: names are looked up anew (a name that once gave a texture keeps
    // it while it is drawn in every frame).
    void SourcesChanged();

    // Moving canvases drawn from their textures so far, and their textures drawn.
    uint64_t CanvasCopies() const noexcept { return canvasCache_.Copies(); }
    uint64_t CanvasRedraws() const noexcept { return canvasCache_.Redraws(); }
    // Textures of pictures and rendered texts made so far, and those of them made ahead for the
    // waiting items (for the tests and benchmarks).
    uint64_t TexturesMade() const noexcept { return texturesMade_; }
    uint64_t TexturesMadeAhead() const noexcept { return texturesMadeAhead_; }
    uint64_t ClearsLeftOut() const noexcept { return record_.ClearsLeftOut(); }
    // Scrolled content copied from its texture so far, and its textures drawn.
    uint64_t ScrollCopies() const noexcept { return record_.ScrollCopies(); }
    uint64_t ScrollRedraws() const noexcept { return record_.ScrollRedraws(); }

    // The alert's buttons as last drawn, in SDL's window pixels, with their texts.
    struct AlertButton {
        SDL_FRect box;
        std::string text;
    };
    const std::vector<AlertButton>& AlertButtons() const noexcept { return alertButtons_; }

    // ITextMetrics, through SDL2_ttf (the fixed metrics where a font cannot be opened).
    float LineWidth(std::string_view font, int pixels, bool bold, std::string_view line) override;
    float LineHeight(std::string_view font, int pixels, bool bold) override;

private:
    // Each entry is kept while it was drawn in this frame or the last, or a walk of the waiting
    // items found it within the last WaitingKeptFrames (see PrepareWaiting); 0: never.
    struct CachedTexture {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture = nullptr;
        uint64_t usedFrame = 0, waitingFrame = 0;
    };
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t usedFrame = 0, waitingFrame = 0;
    };
    struct TextKey {
        std::string font;
        int pixels, style, wrap;
        std::string text;
    };
    struct TextView {
        std::string_view font;
        int pixels, style, wrap;
        std::string_view text;
    };
    struct TextLess {
        using is_transparent = void;
        static TextView View(const TextKey& k) noexcept { return {k.font, k.pixels, k.style, k.wrap, k.text}; }
        static TextView View(const TextView& v) noexcept { return v; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const noexcept {
            const TextView x = View(a), y = View(b);
            return std::tie(x.font, x.pixels, x.style, x.wrap, x.text) < std::tie(y.font, y.pixels, y.style, y.wrap, y.text);
        }
    };
    struct NamedTexture {
        TexturePtr texture;
        uint64_t usedFrame = 0, waitingFrame = 0;
    };
    // The nodes of a cache's entries let go of, kept for its next entries (up to a bound), so
    // that a cache whose entries come and go (a changing clock's texts) takes nothing from the
    // heap once it has been through a few: a spare's key keeps its strings' room.
    template <class Map>
    class SpareNodes {
    public:
        static constexpr size_t Most = 64;
        // Made with `warm` spares (at most Most), so that the first entries a battle adds (a card
        // shown, a unit's first flash) take nothing from the heap either; `keyRoom` gives a
        // string key that room, so that a name or a text set into it stays within it.
        explicit SpareNodes(size_t warm = 0, size_t keyRoom = 0) {
            spares_.reserve(Most);
            while (spares_.size() < std::min(warm, Most)) {
                spares_.push_back(Fresh());
                if constexpr (requires(typename Map::key_type& k, size_t n) { k.reserve(n); })
                    spares_.back().key().reserve(keyRoom);
                else if constexpr (requires(typename Map::key_type& k, size_t n) { k.text.reserve(n); }) {
                    spares_.back().key().font.reserve(keyRoom);
                    spares_.back().key().text.reserve(keyRoom);
                }
            }
        }
        // Erases the entry (its value reset first); the iterator after it.
        typename Map::iterator Erase(Map& map, typename Map::iterator it) {
            if (spares_.size() >= Most) return map.erase(it);
            const auto next = std::next(it);
            spares_.push_back(map.extract(it));
            spares_.back().mapped() = {};
            return next;
        }
        // A node for a new entry, its key and value to be set: a spare one where there is one.
        typename Map::node_type Take() {
            if (spares_.empty()) return Fresh();
            typename Map::node_type node = std::move(spares_.back());
            spares_.pop_back();
            return node;
        }

    private:
        static typename Map::node_type Fresh() {
            Map one;
            one.try_emplace(typename Map::key_type{});
            return one.extract(one.begin());
        }
        std::vector<typename Map::node_type> spares_;
    };
    // The spare nodes each cache starts with: more than a battle's events add at once.
    static constexpr size_t WarmSpares = 64;
    // The room of a spare text key's strings: a font file's path and a label.
    static constexpr size_t SpareKeyRoom = 64;
    using TextureCache = std::map<const Texture*, CachedTexture>;
    // The cached entry of a texture, made (empty) when it has none.
    CachedTexture& CacheEntry(TextureCache& cache, const Texture* texture);

    void DrawWorld(Engine& engine);
    // The frame's debug lines through the main camera (the first camera when none is main).
    void DrawDebugLines(Engine& engine, const RenderWorld& world);
    // The material rules of the effects: "_Color" tints lines, trails and meshes; "_Offset"
    // scrolls a mesh's texture along u (0 when the material has none).
    static glm::vec4 MaterialTint(const Material* material) noexcept;
    static float ScrollOffsetOf(const Material* material) noexcept;
    void DrawScrolled(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& triangles,
                      float offset);
    // One thing a camera draws, with what its place in the camera's order is read from.
    struct DrawnItem {
        int queue;
        float order;   // the depth, a depth that is no number as the nearest
        float depth;   // of the object's origin in front of the camera
        DrawnComponent* what;
    };
    void DrawCamera(RenderWorld& world, const Camera& camera, bool clear, std::vector<DrawnItem>& items);
    void DrawCommandOf(const DrawCommand& command, const Camera* camera);
    void DrawScreenTexture(const DrawCommand& command);
    void DrawParticleQuads(const ParticleSystem& particles, const Camera& camera);
    // The quad of one particle about its centre (screen pixels from the bottom left), half its
    // size across, turned by its rotation, added to the batch in quadVertices_.
    void AddParticleQuad(glm::vec2 centre, float half, float rotation, glm::vec4 color);
    void AddQuadCorners(const std::array<glm::vec2, 4>& corners, glm::vec4 color);
    void DrawInterface(Engine& engine);
    // The screen-space overlay canvas nearest above a particle system's object (null: none, or
    // its nearest canvas is drawn through a camera): the interface draws it, no camera does.
    static const Canvas* OverlayCanvasOf(const ParticleSystem& particles);
    // A particle system of an overlay canvas, with where it sorts among the interface's items.
    struct OverlayParticles {
        const ParticleSystem* system;
        const Canvas* canvas;
        int sortingLayer, sortingOrder;
    };
    // Whether the system is drawn before the item (the item is on an overlay canvas).
    static bool DrawsBefore(const RenderWorld& world, const OverlayParticles& p, const UiDrawItem& item);
    // Its live particles as quads facing the screen, its canvas's units to pixels.
    void DrawOverlayParticles(const OverlayParticles& p);
    // A mask's rectangle on the screen (SDL pixels) this frame; null when it is on no canvas.
    const SDL_Rect* MaskRect(const RectTransform& mask);
    // The canvas below the root that an item of this canvas moves with: the outermost canvas
    // between it and its root (itself when its parent is the root's); null on a root canvas.
    const Canvas* UnitOf(const Canvas& nearest);
    static bool Below(const RectTransform& mask, const Canvas& unit);
    // Where an element stands on the screen: its corners (lower left, upper left, upper right,
    // lower right, from the bottom left), its own units to pixels, and its upright box in SDL
    // pixels (where texts are drawn, upright).
    struct Placement {
        std::array<glm::vec2, 4> corners;
        float scale;
        SDL_FRect box;
    };
    Placement PlacementOf(const RectTransform& rect, const Canvas& canvas) const;
    void DrawItem(const UiDrawItem& item);
    // The waiting items' pictures made and uploaded and their texts rendered ahead, within a
    // budget of time a frame, so that a page switched on draws from what is ready: a walk of the
    // list a few items a frame, started when the list changes and again now and then (a text's
    // words may change), each entry it finds kept for a while.
    void PrepareWaiting(Engine& engine);
    void PrepareItem(const UiWaitingItem& item);
    // An item of the frame drawn at no alpha (a list about to fade in, or faded out): kept for
    // PrepareHidden, which walks them as the waiting items are walked (within what is left of the
    // frame's budget), again when they change and now and then.
    void Hidden(const UiDrawItem& item);
    void PrepareHidden(uint64_t start, uint64_t budget);
    // An entry used: drawn in this frame, or found by the walk of the waiting items.
    template <class Entry>
    void Use(Entry& entry) const noexcept {
        if (preparing_) entry.waitingFrame = frame_;
        else entry.usedFrame = frame_;
    }
    // A texture made: the frame differs from the one shown, unless it is made ahead (what it holds
    // is not drawn in this frame).
    void Made() noexcept {
        ++texturesMade_;
        if (preparing_) ++texturesMadeAhead_;
        else record_.TextureWritten();
    }
    template <class Entry>
    bool Unused(const Entry& entry) const noexcept {
        return entry.usedFrame + 1 < frame_ && (entry.waitingFrame == 0 || entry.waitingFrame + WaitingKeptFrames < frame_);
    }
    // The walk of the waiting items: the items it looks at in a frame, the time it may spend
    // making textures in one, the frames from one walk's end to the next's start (at most: a
    // change of the list starts one at once), and how long what it found is kept (longer than a
    // walk takes and the pause after it, so that what waits is never let go of between walks).
    static constexpr size_t WaitingVisitsAFrame = 128;
    static constexpr double WaitingBudgetSeconds = 0.004;
    static constexpr uint64_t WaitingWalkFrames = 90;
    static constexpr uint64_t WaitingKeptFrames = 450;
    void DrawAlert(const NativeAlert& alert);

    // The unit material's damage flash (unit_material.cpp): the texture's silhouette in white,
    // drawn added over the mesh in the flash colour.
    SDL_Texture* SilhouetteOf(const TexturePtr& texture);
    void DrawFlash(const TexturePtr& texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& triangles,
                   const UnitMaterialLook& look);
    // With grey, the texture in shades of grey (each pixel's luminance; kept beside the plain one).
    SDL_Texture* TextureOf(const TexturePtr& texture, bool grey = false);
    SDL_Texture* TextureNamed(std::string_view name, bool grey = false);
    TTF_Font* Font(const std::filesystem::path& file, int pixels);
    // The font file's bytes, read at its first size: every size opens from them, and the glyphs a
    // size loads are read from memory (a file's stream seeks and reads for each). Null when the
    // file cannot be read (or is larger than MaxFontFileBytes): its sizes open from the file.
    const std::vector<unsigned char>* FontBytes(const std::string& file);
    const std::filesystem::path& FontFile(std::string_view name, bool bold);
    // A text rendered in white (tinted when drawn); null when it cannot be.
    const CachedText* TextTexture(const std::filesystem::path& font, int pixels, int style, int wrap,
                                  std::string_view text);
    // Draws a text inside a box (SDL pixels) at an alignment; returns its drawn size.
    glm::vec2 DrawText(std::string_view text, const std::filesystem::path& font, int pixels, int style,
                       glm::vec4 color, SDL_FRect box, TextAnchor anchor, bool wrap);
    // A text through its mesh (after its modifiers): its rendered image on the mesh's triangles.
    void DrawTextMesh(Text& text, const UiDrawItem& item, const std::array<glm::vec2, 4>& corners, float scale,
                      int pixels, SDL_FRect box);
    // Whether the font names a font asset; its chain of assets is then in chain_.
    bool FaceChain(std::string_view font);
    // Splits a text into stretches each drawn in the first face of chain_ that has its characters
    // (the first face where none has one) and calls visit(face file, stretch) for each, in order.
    template <class Visit>
    void ForEachFaceRun(bool bold, int pixels, std::string_view text, Visit&& visit);
    void Quad(const std::array<glm::vec2, 4>& corners, glm::vec4 color, SDL_Texture* texture,
              const std::array<glm::vec2, 4>& uv);
    void FillRect(SDL_FRect r, glm::vec4 color);
    void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices, int indexCount);
    SDL_FPoint ToSdl(glm::vec2 screen) const noexcept { return {screen.x, static_cast<float>(height_) - screen.y}; }
    void Evict();
    // Lets go of a texture the caches made (the canvas cache forgets what it drew from it).
    void DestroyTexture(SDL_Texture* texture) {
        canvasCache_.Forget(texture);
        SDL_DestroyTexture(texture);
    }

    SDL_Renderer* renderer_;
    Logger& log_;
    SdlFrameRecord record_;
    int width_ = 0, height_ = 0;
    uint64_t frame_ = 0;
    bool warnedFont_ = false;
    // The walk of the waiting items: the list's count it started from, the frame it started, the
    // frame the next begins, where it is, and whether an entry used now is found by it rather
    // than drawn (a texture it makes changes nothing the screen shows: those the shown frame
    // draws were drawn in the frame before and are kept, so a new one cannot take the address of
    // one of them).
    uint64_t walkSerial_ = 0, walkFrame_ = 0, nextWalkFrame_ = 0;
    uint64_t texturesMade_ = 0, texturesMadeAhead_ = 0;
    size_t walkAt_ = 0;
    bool walking_ = false, preparing_ = false;
    // This frame's items drawn at no alpha and a signature of which they are, the signature the
    // last walk of them started from, the frame it started, the frame the next begins and where it is.
    std::vector<UiWaitingItem> hidden_;
    uint64_t hiddenSignature_ = 0, hiddenWalked_ = 0, hiddenWalkFrame_ = 0, nextHiddenWalk_ = 0;
    size_t hiddenAt_ = 0;
    TextureCache textures_, greyTextures_, silhouetteTextures_;
    SpareNodes<TextureCache> spareTextures_{WarmSpares};
    std::vector<uint8_t> pixelScratch_;   // a grey or silhouette texture's pixels as they are made
    std::vector<SDL_Vertex> flashVertices_;
    // By file, then size (1..MaxFontPixels): every size of a file has its place from the file's
    // first use, so a size opened later (a text scaled as it pops) takes nothing from the heap.
    // A size opened once stays open: at most MaxFontPixels per file, the files the fonts name.
    static constexpr int MaxFontPixels = 512;
    using FontSizes = std::array<TTF_Font*, MaxFontPixels + 1>;
    std::map<std::string, std::unique_ptr<FontSizes>, std::less<>> fonts_;
    static constexpr uintmax_t MaxFontFileBytes = 64u << 20;
    std::map<std::string, std::vector<unsigned char>, std::less<>> fontBytes_;   // by file; empty: not read
    std::map<std::string, std::filesystem::path, std::less<>> fontFiles_[2];   // by name, regular and bold
    std::map<std::string, NamedTexture, std::less<>> named_;
    std::map<TextKey, CachedText, TextLess> texts_;
    SpareNodes<std::map<std::string, NamedTexture, std::less<>>> spareNamed_{WarmSpares, SpareKeyRoom};
    SpareNodes<std::map<TextKey, CachedText, TextLess>> spareTexts_{WarmSpares, SpareKeyRoom};
    std::vector<AlertButton> alertButtons_;
    SdlCanvasCache canvasCache_;
    std::vector<std::pair<const RectTransform*, SDL_Rect>> maskRects_;   // this frame's, found so far
    std::vector<std::pair<const Canvas*, const Canvas*>> unitsOf_;      // this frame's, by nearest canvas
    std::vector<RichTextPiece> pieces_;
    std::vector<ParticleSystem::Particle> particleScratch_;
    std::vector<OverlayParticles> overlayParticles_;   // this frame's, in their order
    std::vector<SDL_Vertex> quadVertices_;
    std::vector<int> quadIndices_;
    std::vector<const FontAsset*> chain_;
    std::vector<std::pair<const std::filesystem::path*, TTF_Font*>> chainFonts_;
    std::vector<SDL_Vertex> meshVertices_;
    std::string measured_;   // the line being measured, with its terminating zero
    // The world's drawing, kept between frames: the cameras, each one's drawn things in its order
    // (by the camera's place among them), a mesh's and a command's vertices, a line's points.
    std::vector<Camera*> cameras_;
    std::vector<std::vector<DrawnItem>> cameraItems_;
    std::vector<SDL_Vertex> cameraVertices_, commandVertices_;
    std::vector<int> commandIndices_;
    std::vector<glm::vec3> ribbonPoints_;
    std::vector<SDL_Vertex> scrolledVertices_;   // a scrolled mesh's pieces, kept between frames
    std::vector<int> scrolledIndices_;
    FixedTextMetrics fixed_;
    // Lines in a plain face (no font asset's chain), as measured.
    LineWidthCache lineWidths_;
};

}  // namespace Quarrystone::Platform

#include "platform/backends/sdl2/sdl_painter.h"
#include "platform/backends/sdl2/unit_material.h"

#include "platform/backends/sdl2/uv_scroll.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/assets/assets.h"
#include "platform/render/camera.h"
#include "platform/render/debug_lines.h"
#include "platform/render/lines.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "platform/render/render_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_asset.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace Quarrystone::Platform {

namespace {

// The grey of a colour: its luminance by the Rec. 601 weights.
float Luminance(float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }

constexpr const char* DefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* DefaultBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr size_t MaxTextBytes = 16 * 1024;   // longer texts are cut before rendering

SDL_Color ToColor(glm::vec4 c) {
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Pixels per world unit at a camera-space depth.
float PixelsPerUnit(const Camera& camera, float depth) {
    const float h = camera.PixelHeight();
    if (camera.orthographic) return camera.orthographicSize > 0 ? h / (2 * camera.orthographicSize) : 0.0f;
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) / 2);
    return depth > 0 && tanHalf > 0 ? h / (2 * depth * tanHalf) : 0.0f;
}

// The outline of a radial fill in the element's unit square (0..1 on each axis, y up): its centre
// first, then the points of its rim in sweep order (a fan). Radial90 turns about a corner,
// Radial180 about an edge's middle, Radial360 about the centre; `origin` numbers them as the
// image does.
// At most the centre, the sweep's start, the square's four corners and the sweep's end.
struct RadialFanPoints {
    std::array<glm::vec2, 7> points{};
    int count = 0;
};

RadialFanPoints RadialFan(Image::FillMethod method, int origin, bool clockwise, float amount) {
    origin = ((origin % 4) + 4) % 4;
    glm::vec2 c{0.5f, 0.5f};
    float sweep = 360, start = 0;   // degrees, counter-clockwise positive
    const float o = static_cast<float>(origin);
    if (method == Image::FillMethod::Radial90) {
        static constexpr glm::vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        c = corners[origin];
        sweep = 90;
        start = clockwise ? 90 - 90 * o : -90 * o;
    } else if (method == Image::FillMethod::Radial180) {
        static constexpr glm::vec2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        c = edges[origin];
        sweep = 180;
        start = clockwise ? 180 - 90 * o : -90 * o;
    } else {
        start = -90 + 90 * o;
    }
    const float dir = clockwise ? -1.0f : 1.0f;
    const float end = sweep * std::clamp(amount, 0.0f, 1.0f);   // along the sweep
    const auto rim = [&](float degrees) {
        const float r = glm::radians(degrees);
        const glm::vec2 d{std::cos(r), std::sin(r)};
        const auto reach = [](float from, float step) {
            return step > 1e-6f ? (1 - from) / step : step < -1e-6f ? -from / step : std::numeric_limits<float>::infinity();
        };
        const float t = std::min(reach(c.x, d.x), reach(c.y, d.y));
        return std::isfinite(t) ? glm::clamp(c + d * t, glm::vec2(0), glm::vec2(1)) : c;
    };
    // The rim runs straight between the square's corners: the corners inside the sweep, in order.
    // Drawn every frame: fixed-size, nothing from the heap.
    std::array<float, 6> at{};
    int n = 1;   // at[0] = 0, the sweep's start
    for (const glm::vec2 k : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
        if (k == c) continue;
        float a = glm::degrees(std::atan2(k.y - c.y, k.x - c.x));
        float along = (a - start) * dir;
        along = std::fmod(std::fmod(along, 360.0f) + 360.0f, 360.0f);
        if (along > 0 && along < end) at[n++] = along;
    }
    std::sort(at.begin(), at.begin() + n);
    at[n++] = end;
    RadialFanPoints fan;
    fan.points[fan.count++] = c;
    for (int i = 0; i < n; ++i) fan.points[fan.count++] = rim(start + dir * at[i]);
    return fan;
}

// The global fog on a mesh's vertex: its colour blended toward the fog's by the fog's visibility
// at the vertex's depth in front of the camera (the alpha stays the vertex's).
glm::vec4 Fogged(const FogSettings& fog, const ScreenProjection& camera, glm::vec3 world, glm::vec4 color) {
    if (!fog.enabled) return color;
    const float seen = fog.Visibility(camera.WorldToScreenPoint(world).z);
    return {glm::mix(glm::vec3(fog.color), glm::vec3(color), seen), color.a};
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, Logger& log)
    : renderer_(renderer), log_(log), record_(renderer), canvasCache_(renderer, record_) {
    if (!TTF_WasInit() && TTF_Init() != 0) log_.Warning(std::string("Fonts are unavailable: ") + TTF_GetError());
    // The scratch of the world's drawing, with room for what a battle's first effects draw: a
    // particle system of the default most particles, a unit's flash, a quad per particle, and
    // the pixels of a grey or silhouette image as large as the placeholder art's largest.
    particleScratch_.reserve(1000);
    overlayParticles_.reserve(64);
    maskRects_.reserve(64);
    unitsOf_.reserve(64);
    pixelScratch_.reserve(size_t{PlaceholderAssets::kCardWidth} * PlaceholderAssets::kCardHeight * 4);
    quadVertices_.reserve(4 * 256);
    quadIndices_.reserve(6 * 256);
    flashVertices_.reserve(64);
    // And for the drawing after a camera renders (as much as one command's room, that of a
    // battle's health bars) and a ribbon of a line or trail of 256 points.
    commandVertices_.reserve(ImmediateDraw::kCommandVerticesAhead);
    commandIndices_.reserve(ImmediateDraw::kCommandVerticesAhead * 3 / 2);
    ribbonPoints_.reserve(256);
}

SdlPainter::~SdlPainter() {
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : textures_) SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : greyTextures_) SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : silhouetteTextures_) SDL_DestroyTexture(t.texture);
    for (auto& [file, sizes] : fonts_)
        for (TTF_Font* f : *sizes)
            if (f) TTF_CloseFont(f);
}

void SdlPainter::Draw(Engine& engine, const NativeAlerts* alerts) {
    ++frame_;
    record_.Begin();
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    record_.Clip(nullptr);
    record_.DrawBlend(SDL_BLENDMODE_BLEND);
    record_.DrawColor(0, 0, 0, 255);
    record_.Clear();
    DrawWorld(engine);
    DrawInterface(engine);
    alertButtons_.clear();
    if (alerts && alerts->Current()) DrawAlert(*alerts->Current());
    record_.Clip(nullptr);
    // A frame that draws nothing new draws a canvas at rest into its texture ahead of its moving.
    if (!record_.Changed()) canvasCache_.DrawAhead();
    PrepareWaiting(engine);
    Evict();
}

// ---- the world -------------------------------------------------------------------------------

void SdlPainter::DrawWorld(Engine& engine) {
    RenderWorld& world = RenderWorld::Of(engine);
    world.Cameras(cameras_);
    const std::vector<Camera*>& cameras = cameras_;
    if (cameraItems_.size() < cameras.size()) {
        const size_t had = cameraItems_.size();
        cameraItems_.resize(cameras.size());
        // A camera's list with room for as many things as the render world lists from the start,
        // so that a busy moment of a battle does not grow it.
        for (size_t i = had; i < cameraItems_.size(); ++i) cameraItems_[i].reserve(RenderWorld::kDrawnAhead);
    }
    for (size_t i = 0; i < cameras.size(); ++i) {
        DrawCamera(world, *cameras[i], i == 0, cameraItems_[i]);
        // The drawing made after this camera rendered; that of no camera after the last.
        for (const DrawCommand& command : world.draw().Commands())
            if (command.camera == cameras[i] || (!command.camera && i + 1 == cameras.size())) DrawCommandOf(command, cameras[i]);
    }
    if (cameras.empty())
        for (const DrawCommand& command : world.draw().Commands())
            if (command.projection != DrawCommand::Projection::World) DrawCommandOf(command, nullptr);
    DrawDebugLines(engine, world);
}

void SdlPainter::DrawDebugLines(Engine& engine, const RenderWorld& world) {
    const std::span<const DebugLine> lines = DebugLines::Of(engine).Shown();
    if (lines.empty()) return;
    const Camera* camera = world.MainCamera();
    if (!camera) camera = world.FirstCamera();
    if (!camera) return;
    const ScreenProjection projection = camera->Projection();
    for (const DebugLine& line : lines) {
        const glm::vec3 a = projection.WorldToScreenPoint(line.start), b = projection.WorldToScreenPoint(line.end);
        // A line with an end behind the camera is left out, as the world's drawing leaves such points out.
        if (a.z < camera->nearClip || b.z < camera->nearClip) continue;
        const SDL_Color c = ToColor(line.color);
        record_.DrawColor(c.r, c.g, c.b, c.a);
        const SDL_FPoint sa = ToSdl({a.x, a.y}), sb = ToSdl({b.x, b.y});
        record_.Line(sa.x, sa.y, sb.x, sb.y);
    }
}

void SdlPainter::DrawCommandOf(const DrawCommand& command, const Camera* camera) {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const ScreenProjection projection = camera ? camera->Projection() : ScreenProjection{};
    const auto screen = [&](glm::vec3 p, glm::vec2& out) {
        switch (command.projection) {
            case DrawCommand::Projection::World: {
                if (!camera) return false;
                const glm::vec3 s = projection.WorldToScreenPoint(p);
                out = {s.x, s.y};
                return s.z >= camera->nearClip && s.z <= camera->farClip;
            }
            case DrawCommand::Projection::Orthographic: out = {p.x * w, p.y * h}; return true;
            case DrawCommand::Projection::Pixel: out = {p.x, p.y}; return true;
        }
        return false;
    };
    const Material* material = command.material;
    const glm::vec4 tint = material && material->HasProperty(MaterialProperty::Color) ? material->color() : glm::vec4(1.0f);
    SDL_Texture* texture = material ? TextureOf(material->mainTexture()) : nullptr;
    if (command.kind == DrawCommand::Kind::ScreenTexture) {
        DrawScreenTexture(command);
        return;
    }
    std::vector<SDL_Vertex>& v = commandVertices_;
    v.clear();
    for (const DrawCommand::Vertex& vertex : command.vertices) {
        glm::vec2 s;
        if (!screen(vertex.position, s)) return;   // any point behind the camera: left out
        v.push_back({ToSdl(s), ToColor(vertex.color * tint), {vertex.uv.x, 1.0f - vertex.uv.y}});
    }
    std::vector<int>& idx = commandIndices_;
    idx.clear();
    const int n = static_cast<int>(v.size());
    switch (command.kind) {
        case DrawCommand::Kind::Triangles:
            for (int i = 0; i + 2 < n; i += 3) idx.insert(idx.end(), {i, i + 1, i + 2});
            break;
        case DrawCommand::Kind::Quads:
            for (int i = 0; i + 3 < n; i += 4) idx.insert(idx.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
            break;
        case DrawCommand::Kind::Lines:
            for (int i = 0; i + 1 < n; i += 2) {
                const SDL_Color c = v[static_cast<size_t>(i)].color;
                record_.DrawColor(c.r, c.g, c.b, c.a);
                record_.Line(v[static_cast<size_t>(i)].position.x, v[static_cast<size_t>(i)].position.y,
                                    v[static_cast<size_t>(i) + 1].position.x, v[static_cast<size_t>(i) + 1].position.y);
            }
            return;
        case DrawCommand::Kind::ScreenTexture: return;
    }
    if (!idx.empty()) Geometry(texture, v.data(), n, idx.data(), static_cast<int>(idx.size()));
}

void SdlPainter::DrawCamera(RenderWorld& renderWorld, const Camera& camera, bool clear, std::vector<DrawnItem>& items) {
    const glm::vec4 view = camera.PixelRect();
    const SDL_Rect clip{static_cast<int>(view.x), static_cast<int>(static_cast<float>(height_) - view.y - view.w),
                        static_cast<int>(view.z), static_cast<int>(view.w)};
    record_.Clip(&clip);
    if (clear) {
        // The first camera clears its part of the screen; later ones draw over it.
        const SDL_Color c = ToColor(camera.clearColor);
        // Opaque, so written without blending: the same pixels, without a blend per pixel.
        record_.DrawColor(c.r, c.g, c.b, 255);
        record_.DrawBlend(SDL_BLENDMODE_NONE);
        record_.Fill(clip);
        record_.DrawBlend(SDL_BLENDMODE_BLEND);
    }
    const ScreenProjection projection = camera.Projection();

    // What the camera draws: by render queue, then far to near, then in the scenes' order.
    items.clear();
    for (DrawnComponent* c : renderWorld.Drawn()) {
        const GameObject& o = c->object();
        if (!camera.DrawsLayer(o.layer())) continue;
        // A live system of an overlay canvas is the interface's to draw; only live ones are looked
        // up (a walk up the tree each), as a system with no particles draws nothing either way.
        if (c->drawnKind() == DrawnKind::Particles) {
            const auto* particles = static_cast<const ParticleSystem*>(c);
            if (particles->ParticleCount() > 0 && OverlayCanvasOf(*particles)) continue;
        }
        int queue = 2000;
        if (c->drawnKind() != DrawnKind::Particles) {
            const std::vector<MaterialPtr>& materials = static_cast<const Renderer*>(c)->sharedMaterials();
            if (!materials.empty() && materials.front()) queue = materials.front()->renderQueue;
        }
        const float depth = projection.WorldToScreenPoint(o.transform().Position()).z;
        // A depth that is no number sorts as the nearest, so that the order stays total.
        items.push_back({queue, std::isnan(depth) ? -std::numeric_limits<float>::infinity() : depth, depth, c});
    }
    std::sort(items.begin(), items.end(), [&renderWorld](const DrawnItem& a, const DrawnItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order > b.order;   // far to near
        return renderWorld.DrawsBefore(*a.what, *b.what);
    });

    const auto project = [&](glm::vec3 world, glm::vec2& out) {
        const glm::vec3 s = projection.WorldToScreenPoint(world);
        out = {s.x, s.y};
        return s.z >= camera.nearClip && s.z <= camera.farClip;
    };
    const auto ribbon = [&](const std::vector<glm::vec3>& points, float w0, float w1, glm::vec4 c0, glm::vec4 c1,
                            glm::vec4 tint) {
        if (points.size() < 2) return;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            glm::vec2 a, b;
            if (!project(points[i], a) || !project(points[i + 1], b)) continue;
            const float t0 = static_cast<float>(i) / static_cast<float>(points.size() - 1);
            const float t1 = static_cast<float>(i + 1) / static_cast<float>(points.size() - 1);
            const float da = projection.WorldToScreenPoint(points[i]).z, db = projection.WorldToScreenPoint(points[i + 1]).z;
            const float wa = std::max(1.0f, (w0 + (w1 - w0) * t0) * PixelsPerUnit(camera, da));
            const float wb = std::max(1.0f, (w0 + (w1 - w0) * t1) * PixelsPerUnit(camera, db));
            glm::vec2 d = b - a;
            const float len = glm::length(d);
            if (len <= 0) continue;
            const glm::vec2 n = glm::vec2(-d.y, d.x) / len;
            const glm::vec4 ca = (c0 + (c1 - c0) * t0) * tint, cb = (c0 + (c1 - c0) * t1) * tint;
            SDL_Vertex v[4];
            const glm::vec2 p[4] = {a - n * (wa / 2), a + n * (wa / 2), b + n * (wb / 2), b - n * (wb / 2)};
            for (int k = 0; k < 4; ++k) {
                v[k].position = ToSdl(p[k]);
                v[k].color = ToColor(k < 2 ? ca : cb);
                v[k].tex_coord = {0, 0};
            }
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            Geometry(nullptr, v, 4, idx, 6);
        }
    };

    const FogSettings& fog = renderWorld.fog();
    std::vector<SDL_Vertex>& vertices = cameraVertices_;
    for (const DrawnItem& item : items) {
        DrawnComponent* c = item.what;
        GameObject& o = c->object();
        if (c->drawnKind() == DrawnKind::Mesh) {
            const auto* mesh = static_cast<const MeshRenderer*>(c);
            const MeshFilter* filter = o.Find<MeshFilter>();
            if (!filter || !filter->mesh || !filter->mesh->IsValid()) continue;
            const Mesh& m = *filter->mesh;
            const MaterialPtr material = mesh->sharedMaterial();
            // "_Color" tints, "_DissolveAmount" fades, "_DamageColor" is added over the texture
            // (into the colour when there is none, as a second pass through its silhouette when there is).
            const UnitMaterialLook look = UnitMaterialLookOf(material.get());
            SDL_Texture* texture = material ? TextureOf(material->mainTexture()) : nullptr;
            const bool flashPass = texture && look.HasFlash();
            const glm::mat4 toWorld = o.transform().LocalToWorld();
            vertices.clear();
            bool visible = true;
            for (size_t i = 0; i < m.vertices.size(); ++i) {
                glm::vec2 s;
                const glm::vec3 world = glm::vec3(toWorld * glm::vec4(m.vertices[i], 1.0f));
                visible = project(world, s) && visible;
                const glm::vec4 vertexColor = i < m.colors.size() ? m.colors[i] : glm::vec4(1.0f);
                const glm::vec4 color =
                    Fogged(fog, projection, world, texture ? look.tint * vertexColor : UntexturedColor(look, vertexColor));
                const glm::vec2 uv = i < m.uv.size() ? m.uv[i] : glm::vec2(0.0f);
                // Texture rows run from the top, a mesh's v from the bottom.
                vertices.push_back({ToSdl(s), ToColor(color), {uv.x, 1.0f - uv.y}});
            }
            // A mesh reaching behind the near plane is left out rather than drawn inside out.
            if (!visible || m.triangles.empty()) continue;
            // A scrolled texture ("_Offset") repeats along u: drawn in pieces.
            if (const float scroll = ScrollOffsetOf(material.get()); scroll != 0 && texture) {
                DrawScrolled(texture, vertices, m.triangles, scroll);
                continue;
            }
            // A sprite (a quad of one colour) goes through the rectangle path when it stands
            // upright on the screen.
            static constexpr int QuadTriangles[6] = {0, 1, 2, 0, 2, 3};
            if (vertices.size() == 4 && std::equal(m.triangles.begin(), m.triangles.end(), QuadTriangles, QuadTriangles + 6) &&
                m.triangles.size() == 6) {
                const auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
                if (same(vertices[0].color, vertices[1].color) && same(vertices[0].color, vertices[2].color) &&
                    same(vertices[0].color, vertices[3].color)) {
                    std::array<glm::vec2, 4> corners, uvs;
                    for (size_t i = 0; i < 4; ++i) {
                        corners[i] = {vertices[i].position.x, static_cast<float>(height_) - vertices[i].position.y};
                        uvs[i] = {vertices[i].tex_coord.x, vertices[i].tex_coord.y};
                    }
                    const SDL_Color c = vertices[0].color;
                    Quad(corners, glm::vec4(c.r, c.g, c.b, c.a) / 255.0f, texture, uvs);
                    if (flashPass) DrawFlash(material->mainTexture(), vertices, m.triangles, look);
                    continue;
                }
            }
            Geometry(texture, vertices.data(), static_cast<int>(vertices.size()), m.triangles.data(),
                     static_cast<int>(m.triangles.size()));
            if (flashPass) DrawFlash(material->mainTexture(), vertices, m.triangles, look);
        } else if (c->drawnKind() == DrawnKind::Line) {
            const auto* line = static_cast<const LineRenderer*>(c);
            std::vector<glm::vec3>& points = ribbonPoints_;
            line->WorldPositions(points);
            if (line->loop && points.size() > 2) points.push_back(points.front());
            const MaterialPtr material = line->sharedMaterial();
            ribbon(points, line->startWidth * line->widthMultiplier, line->endWidth * line->widthMultiplier, line->startColor,
                   line->endColor, MaterialTint(material.get()));
        } else if (c->drawnKind() == DrawnKind::Trail) {
            const auto* trail = static_cast<const TrailRenderer*>(c);
            std::vector<glm::vec3>& points = ribbonPoints_;
            points.clear();
            for (int i = 0; i < trail->PositionCount(); ++i) points.push_back(trail->GetPosition(i));
            if (!points.empty()) points.push_back(o.transform().Position());
            // Tinted by its material's "_Color", as a line is (a streak fades through it).
            ribbon(points, trail->endWidth, trail->startWidth, trail->endColor, trail->startColor,
                   MaterialTint(trail->sharedMaterial().get()));
        } else if (c->drawnKind() == DrawnKind::Particles) {
            const auto* particles = static_cast<const ParticleSystem*>(c);
            // A cloud shows as one soft square of its start size and colour at its origin; the
            // other modes one quad per particle.
            if (particles->ParticleCount() == 0) continue;
            if (particles->renderMode != ParticleSystem::RenderMode::Cloud) {
                DrawParticleQuads(*particles, camera);
                continue;
            }
            glm::vec2 s;
            if (!project(o.transform().Position(), s)) continue;
            const float half = std::max(1.0f, particles->startSize * PixelsPerUnit(camera, item.depth) / 2);
            FillRect({s.x - half, static_cast<float>(height_) - s.y - half, 2 * half, 2 * half}, particles->startColor);
        }
    }
    record_.Clip(nullptr);
}

// The texture's top row at the rectangle's y edge, its bottom row at y + height (either size may
// be negative: a mirrored picture); the corners in screen pixels from the bottom left.
void SdlPainter::DrawScreenTexture(const DrawCommand& command) {
    SDL_Texture* texture = TextureOf(command.texture);
    if (!texture) return;
    glm::vec4 r = command.rect;
    if (command.projection == DrawCommand::Projection::Orthographic)
        r *= glm::vec4(static_cast<float>(width_), static_cast<float>(height_), static_cast<float>(width_), static_cast<float>(height_));
    if (!(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w)) || r.z == 0 || r.w == 0) return;
    const float x0 = std::min(r.x, r.x + r.z), x1 = std::max(r.x, r.x + r.z);
    const float y0 = std::min(r.y, r.y + r.w), y1 = std::max(r.y, r.y + r.w);
    const float uLeft = r.z >= 0 ? 0.0f : 1.0f, vTop = r.w >= 0 ? 1.0f : 0.0f;   // of the corners x0 and y1
    Quad({glm::vec2(x0, y0), glm::vec2(x0, y1), glm::vec2(x1, y1), glm::vec2(x1, y0)}, command.tint, texture,
         {glm::vec2(uLeft, 1 - vTop), glm::vec2(uLeft, vTop), glm::vec2(1 - uLeft, vTop), glm::vec2(1 - uLeft, 1 - vTop)});
}

// One quad per live particle, in its colour and size, turned by its rotation: facing the camera
// (billboard) or lying flat, turned about the vertical (horizontal billboard). A quad reaching
// behind the camera is left out. All of a system's quads go in one batch.
void SdlPainter::DrawParticleQuads(const ParticleSystem& particles, const Camera& camera) {
    particleScratch_.resize(static_cast<size_t>(particles.ParticleCount()));
    const int n = particles.GetParticles(particleScratch_);
    quadVertices_.clear();
    quadIndices_.clear();
    const auto visible = [&](glm::vec3 s) { return s.z >= camera.nearClip && s.z <= camera.farClip; };
    const ScreenProjection projection = camera.Projection();
    for (int i = 0; i < n; ++i) {
        const ParticleSystem::Particle& p = particleScratch_[static_cast<size_t>(i)];
        const float half = p.startSize / 2;
        if (!(half > 0)) continue;
        const float r = glm::radians(p.rotation), c = std::cos(r), sn = std::sin(r);
        std::array<glm::vec2, 4> corners;
        bool shown = true;
        if (particles.renderMode == ParticleSystem::RenderMode::HorizontalBillboard) {
            // Turned clockwise seen from above, as a heading about the vertical turns.
            const glm::vec3 right = glm::vec3(c, 0, -sn) * half, forward = glm::vec3(sn, 0, c) * half;
            const glm::vec3 world[4] = {p.position - right - forward, p.position - right + forward,
                                        p.position + right + forward, p.position + right - forward};
            for (size_t k = 0; k < 4; ++k) {
                const glm::vec3 s = projection.WorldToScreenPoint(world[k]);
                shown = shown && visible(s);
                corners[k] = {s.x, s.y};
            }
        } else {
            const glm::vec3 s = projection.WorldToScreenPoint(p.position);
            if (visible(s)) AddParticleQuad({s.x, s.y}, half * PixelsPerUnit(camera, s.z), p.rotation, p.startColor);
            continue;
        }
        if (!shown) continue;
        AddQuadCorners(corners, p.startColor);
    }
    if (!quadIndices_.empty())
        Geometry(nullptr, quadVertices_.data(), static_cast<int>(quadVertices_.size()), quadIndices_.data(),
                 static_cast<int>(quadIndices_.size()));
}

void SdlPainter::AddParticleQuad(glm::vec2 centre, float half, float rotation, glm::vec4 color) {
    const float r = glm::radians(rotation), c = std::cos(r), sn = std::sin(r), h = std::max(0.5f, half);
    const glm::vec2 x = glm::vec2(c, sn) * h, y = glm::vec2(-sn, c) * h;
    AddQuadCorners({centre - x - y, centre - x + y, centre + x + y, centre + x - y}, color);
}

void SdlPainter::AddQuadCorners(const std::array<glm::vec2, 4>& corners, glm::vec4 color) {
    const SDL_Color sdl = ToColor(color);
    const int base = static_cast<int>(quadVertices_.size());
    for (const glm::vec2& k : corners) quadVertices_.push_back({ToSdl(k), sdl, {0, 0}});
    for (int k : {0, 1, 2, 0, 2, 3}) quadIndices_.push_back(base + k);
}

float SdlPainter::ScrollOffsetOf(const Material* material) noexcept {
    if (!material || !material->HasProperty(MaterialProperty::Offset)) return 0.0f;
    const float offset = material->GetFloat(MaterialProperty::Offset);
    return std::isfinite(offset) ? offset : 0.0f;
}

glm::vec4 SdlPainter::MaterialTint(const Material* material) noexcept {
    return material && material->HasProperty(MaterialProperty::Color) ? material->color() : glm::vec4(1.0f);
}

void SdlPainter::DrawScrolled(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& triangles,
                              float offset) {
    scrolledVertices_.clear();
    scrolledIndices_.clear();
    ScrollTrianglesAlongU(vertices, triangles, offset, scrolledVertices_, scrolledIndices_);
    if (!scrolledIndices_.empty())
        record_.Geometry(texture, scrolledVertices_.data(), static_cast<int>(scrolledVertices_.size()),
                           scrolledIndices_.data(), static_cast<int>(scrolledIndices_.size()));
}

// ---- the interface ---------------------------------------------------------------------------

const SDL_Rect* SdlPainter::MaskRect(const RectTransform& mask) {
    for (const auto& [known, rect] : maskRects_)
        if (known == &mask) return &rect;
    const Canvas* canvas = mask.canvas();
    if (!canvas) return nullptr;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const glm::vec3& corner : mask.WorldCorners()) {
        const SDL_FPoint p = ToSdl(canvas->WorldToScreen(corner));
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const SDL_Rect m{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                     static_cast<int>(std::ceil(x1) - std::floor(x0)), static_cast<int>(std::ceil(y1) - std::floor(y0))};
    return &maskRects_.emplace_back(&mask, m).second;
}

const Canvas* SdlPainter::OverlayCanvasOf(const ParticleSystem& particles) {
    for (const Transform* t = &particles.object().transform(); t; t = t->parent()) {
        const Canvas* canvas = t->object().Find<Canvas>();
        if (!canvas || !canvas->Enabled()) continue;
        return canvas->rootCanvas().renderMode == RenderMode::ScreenSpaceOverlay ? canvas : nullptr;
    }
    return nullptr;
}

bool SdlPainter::DrawsBefore(const RenderWorld& world, const OverlayParticles& p, const UiDrawItem& item) {
    if (!item.overlay) return false;
    if (p.sortingLayer != item.sortingLayer) return p.sortingLayer < item.sortingLayer;
    if (p.sortingOrder != item.sortingOrder) return p.sortingOrder < item.sortingOrder;
    return world.DrawsBefore(*p.system, *item.graphic);
}

// Facing the screen whatever their render mode (a cloud too, particle by particle): an overlay
// canvas's world is the screen's pixels, its units scaled by the canvas's factor.
void SdlPainter::DrawOverlayParticles(const OverlayParticles& p) {
    particleScratch_.resize(static_cast<size_t>(p.system->ParticleCount()));
    const int n = p.system->GetParticles(particleScratch_);
    quadVertices_.clear();
    quadIndices_.clear();
    const float scale = p.canvas->scaleFactor();
    for (int i = 0; i < n; ++i) {
        const ParticleSystem::Particle& particle = particleScratch_[static_cast<size_t>(i)];
        const float half = particle.startSize / 2 * scale;
        if (!(half > 0)) continue;
        AddParticleQuad(p.canvas->WorldToScreen(particle.position), half, particle.rotation, particle.startColor);
    }
    record_.Clip(nullptr);
    if (!quadIndices_.empty())
        Geometry(nullptr, quadVertices_.data(), static_cast<int>(quadVertices_.size()), quadIndices_.data(),
                 static_cast<int>(quadIndices_.size()));
}

void SdlPainter::DrawInterface(Engine& engine) {
    // The live particle systems of overlay canvases, in the order the interface sorts its items
    // by (sorting layer, sorting order, then the walk of the scenes), each drawn before the first
    // item it precedes.
    const RenderWorld& world = RenderWorld::Of(engine);
    overlayParticles_.clear();
    for (DrawnComponent* c : world.Drawn()) {
        if (c->drawnKind() != DrawnKind::Particles) continue;
        const auto* particles = static_cast<const ParticleSystem*>(c);
        if (particles->ParticleCount() == 0) continue;
        if (const Canvas* canvas = OverlayCanvasOf(*particles))
            overlayParticles_.push_back({particles, canvas, canvas->EffectiveSortingLayer(), canvas->EffectiveSortingOrder()});
    }
    std::sort(overlayParticles_.begin(), overlayParticles_.end(), [&world](const OverlayParticles& a, const OverlayParticles& b) {
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return world.DrawsBefore(*a.system, *b.system);
    });
    auto nextParticles = overlayParticles_.cbegin();
    hidden_.clear();
    hiddenSignature_ = 0;
    // Items share their masks: each mask's rectangle is found once a frame.
    maskRects_.clear();
    unitsOf_.clear();
    // The masks' screen rectangles intersected, within the screen's.
    const SDL_Rect screen{0, 0, width_, height_};
    const auto clipOf = [this](std::span<const RectTransform* const> masks, SDL_Rect& clip, const SDL_Rect& within) {
        clip = within;
        bool clipped = false;
        for (const RectTransform* mask : masks) {
            const SDL_Rect* found = MaskRect(*mask);
            if (!found) continue;
            const SDL_Rect m = *found;
            SDL_Rect both;
            if (!SDL_IntersectRect(&clip, &m, &both)) both = {0, 0, 0, 0};
            clip = both;
            clipped = true;
        }
        return clipped;
    };
    // The items of a canvas below a root canvas go to the canvas cache as a run (the masks above
    // the canvas clip the run as a whole); the root canvases' items are drawn as they come.
    std::span<const RectTransform* const> runOuter;
    for (const UiDrawItem& item : UiSystem::Of(engine).FrameDrawList()) {
        if (nextParticles != overlayParticles_.cend() && DrawsBefore(world, *nextParticles, item)) {
            canvasCache_.End();   // particles between a canvas's items end its run
            for (; nextParticles != overlayParticles_.cend() && DrawsBefore(world, *nextParticles, item); ++nextParticles)
                DrawOverlayParticles(*nextParticles);
        }
        SDL_Rect clip;
        if (item.alpha <= 0.0f) {
            // Drawn once its alpha rises (a list about to fade in): what it would make is made ahead.
            if (const bool clipped = clipOf(item.masks, clip, screen); !clipped || (clip.w > 0 && clip.h > 0)) Hidden(item);
            continue;
        }
        const bool clipped = clipOf(item.masks, clip, screen);
        if (clipped && (clip.w <= 0 || clip.h <= 0)) continue;
        const Canvas* unit = UnitOf(*item.canvas);
        if (unit != canvasCache_.Key() ||
            (unit && (item.masks.size() < runOuter.size() || !std::equal(runOuter.begin(), runOuter.end(), item.masks.begin())))) {
            canvasCache_.End();
            if (unit) {
                size_t outer = 0;
                while (outer < item.masks.size() && !Below(*item.masks[outer], *unit)) ++outer;
                runOuter = item.masks.first(outer);
                SDL_Rect outerClip;
                const bool outerClipped = clipOf(runOuter, outerClip, screen);
                canvasCache_.Begin(unit, outerClipped ? std::optional<SDL_Rect>(outerClip) : std::nullopt, screen);
            }
        }
        if (canvasCache_.Recording()) {
            // Not cut by the screen's edges, which move across a moving canvas (the cache cuts
            // what it draws directly by them).
            static constexpr SDL_Rect Unbounded{-(1 << 20), -(1 << 20), 1 << 21, 1 << 21};
            SDL_Rect inner;
            const bool innerClipped = clipOf(item.masks.subspan(runOuter.size()), inner, Unbounded);
            record_.Clip(innerClipped ? &inner : nullptr);
        } else {
            record_.Clip(clipped ? &clip : nullptr);
        }
        DrawItem(item);
    }
    canvasCache_.EndFrame();
    for (; nextParticles != overlayParticles_.cend(); ++nextParticles) DrawOverlayParticles(*nextParticles);
    record_.Clip(nullptr);
}

const Canvas* SdlPainter::UnitOf(const Canvas& nearest) {
    if (!unitsOf_.empty() && unitsOf_.back().first == &nearest) return unitsOf_.back().second;
    for (const auto& [canvas, unit] : unitsOf_)
        if (canvas == &nearest) return unit;
    const Canvas& root = nearest.rootCanvas();
    const Canvas* unit = nullptr;
    if (&root != &nearest) {
        unit = &nearest;
        for (const Transform* t = nearest.object().transform().parent(); t && &t->object() != &root.object(); t = t->parent())
            if (const Canvas* above = t->object().Find<Canvas>()) unit = above;
    }
    unitsOf_.emplace_back(&nearest, unit);
    return unit;
}

bool SdlPainter::Below(const RectTransform& mask, const Canvas& unit) {
    const Transform* top = &unit.object().transform();
    for (const Transform* t = &mask.object().transform(); t; t = t->parent())
        if (t == top) return true;
    return false;
}

SdlPainter::Placement SdlPainter::PlacementOf(const RectTransform& rect, const Canvas& canvas) const {
    const std::array<glm::vec3, 4> world = rect.WorldCorners();   // lower left, upper left, upper right, lower right
    Placement p;
    for (size_t i = 0; i < 4; ++i) p.corners[i] = canvas.WorldToScreen(world[i]);
    const Rect local = rect.rect();
    p.scale = local.height > 0 ? glm::length(p.corners[1] - p.corners[0]) / local.height : 1.0f;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const glm::vec2& c : p.corners) {
        const SDL_FPoint q = ToSdl(c);
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    p.box = {x0, y0, x1 - x0, y1 - y0};
    return p;
}

void SdlPainter::DrawItem(const UiDrawItem& item) {
    const Placement placement = PlacementOf(*item.rect, *item.canvas);
    std::array<glm::vec2, 4> s = placement.corners;
    glm::vec4 color = item.graphic->color;
    color.a = item.alpha;
    // The grey material: the colour and the sprite by their luminance.
    const bool grey = item.graphic->material == UiMaterials::Grayscale;
    if (grey) color = glm::vec4(glm::vec3(Luminance(color.r, color.g, color.b)), color.a);
    std::array<glm::vec2, 4> uv{glm::vec2(0, 1), glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1)};
    const float scale = placement.scale;
    const SDL_FRect box = placement.box;

    const Graphic::Kind kind = item.graphic->kind();
    if (kind == Graphic::Kind::Text) {
        auto* text = static_cast<Text*>(item.graphic);
        const int pixels = static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale));
        if (text->HasMeshModifiers()) {
            DrawTextMesh(*text, item, s, scale > 0 ? scale : 1.0f, pixels, box);
            return;
        }
        DrawText(text->text(), FontFile(text->font, false), pixels, TTF_STYLE_NORMAL, color, box, text->alignment, true);
        return;
    }
    if (kind == Graphic::Kind::RichText) {
        auto* rich = static_cast<RichText*>(item.graphic);
        // The pieces where the interface's layout put them (the same metrics: these fonts), each
        // run in its own colour, size and style; the link boxes are the layout's.
        LayoutRichText(*rich, *this, UiSystem::PixelsPerUnit(item), pieces_);
        for (const RichTextPiece& piece : pieces_) {
            const RichText::Run& run = rich->Runs()[piece.run];
            const int pixels = piece.pixels;
            int style = TTF_STYLE_NORMAL;
            if (run.bold) style |= TTF_STYLE_BOLD;
            if (run.italic) style |= TTF_STYLE_ITALIC;
            if (run.underline) style |= TTF_STYLE_UNDERLINE;
            if (run.strike) style |= TTF_STYLE_STRIKETHROUGH;
            glm::vec4 c = run.color;
            c.a = std::min(c.a, 1.0f) * item.alpha / std::max(std::min(item.graphic->color.a, 1.0f), 1e-6f);
            if (!run.sprite.empty()) {
                FillRect({box.x + piece.x, box.y + piece.y, piece.width, piece.height}, c);
                continue;
            }
            const SDL_FRect at{box.x + piece.x, box.y + piece.y, std::max(0.0f, box.w - piece.x), box.h};
            if (FaceChain(rich->font)) {
                // Each stretch in the first face of the font's chain that has its characters.
                float x = at.x;
                ForEachFaceRun(run.bold, pixels, piece.text, [&](const std::filesystem::path& face, std::string_view part) {
                    x += DrawText(part, face, pixels, style & ~TTF_STYLE_BOLD, c, {x, at.y, std::max(0.0f, at.x + at.w - x), at.h},
                                  TextAnchor::UpperLeft, false).x;
                });
                continue;
            }
            DrawText(piece.text, FontFile(rich->font, run.bold), pixels, style & ~TTF_STYLE_BOLD, c, at, TextAnchor::UpperLeft, false);
        }
        return;
    }

    SDL_Texture* texture = nullptr;
    if (kind == Graphic::Kind::Image) {
        const auto* image = static_cast<const Image*>(item.graphic);
        texture = TextureNamed(image->sprite, grey);
        if (image->type == Image::Type::Filled && image->fillAmount() < 1.0f) {
            const float t = image->fillAmount();
            if (t <= 0.0f) return;
            const auto lerp = [](glm::vec2 a, glm::vec2 b, float f) { return a + (b - a) * f; };
            auto cs = s;
            auto cu = uv;
            if (image->fillMethod == Image::FillMethod::Vertical) {
                if (image->fillOrigin == 1) {   // from the top
                    cs[0] = lerp(s[1], s[0], t), cs[3] = lerp(s[2], s[3], t);
                    cu[0] = lerp(uv[1], uv[0], t), cu[3] = lerp(uv[2], uv[3], t);
                } else {
                    cs[1] = lerp(s[0], s[1], t), cs[2] = lerp(s[3], s[2], t);
                    cu[1] = lerp(uv[0], uv[1], t), cu[2] = lerp(uv[3], uv[2], t);
                }
            } else if (image->fillMethod == Image::FillMethod::Horizontal) {
                if (image->fillOrigin == 1) {   // from the right
                    cs[0] = lerp(s[3], s[0], t), cs[1] = lerp(s[2], s[1], t);
                    cu[0] = lerp(uv[3], uv[0], t), cu[1] = lerp(uv[2], uv[1], t);
                } else {
                    cs[3] = lerp(s[0], s[3], t), cs[2] = lerp(s[1], s[2], t);
                    cu[3] = lerp(uv[0], uv[3], t), cu[2] = lerp(uv[1], uv[2], t);
                }
            } else {
                // A fan over the element: unit points mapped onto its corners and texture.
                const RadialFanPoints fan = RadialFan(image->fillMethod, image->fillOrigin, image->fillClockwise, t);
                const auto map = [](const std::array<glm::vec2, 4>& q, glm::vec2 u) {
                    return q[0] + (q[3] - q[0]) * u.x + (q[1] - q[0]) * u.y;
                };
                std::array<SDL_Vertex, std::tuple_size_v<decltype(fan.points)>> v{};
                std::array<int, 3 * (std::tuple_size_v<decltype(fan.points)> - 2)> idx{};
                const SDL_Color c = ToColor(color);
                for (int i = 0; i < fan.count; ++i) {
                    const glm::vec2 u = fan.points[i];
                    const glm::vec2 tex = map(uv, u);
                    v[i] = {ToSdl(map(s, u)), c, {tex.x, tex.y}};
                }
                int indices = 0;
                for (int i = 1; i + 1 < fan.count; ++i) {
                    idx[indices++] = 0;
                    idx[indices++] = i;
                    idx[indices++] = i + 1;
                }
                if (indices > 0) record_.Geometry(texture, v.data(), fan.count, idx.data(), indices);
                return;
            }
            s = cs;
            uv = cu;
        }
    } else if (kind == Graphic::Kind::RawImage) {
        const auto* raw = static_cast<const RawImage*>(item.graphic);
        texture = raw->runtimeTexture ? TextureOf(raw->runtimeTexture, grey) : TextureNamed(raw->texture, grey);
        const Rect r = raw->uvRect;
        uv = {glm::vec2(r.x, 1 - r.y), glm::vec2(r.x, 1 - (r.y + r.height)), glm::vec2(r.x + r.width, 1 - (r.y + r.height)),
              glm::vec2(r.x + r.width, 1 - r.y)};
    }
    Quad(s, color, texture, uv);
}

void SdlPainter::PrepareWaiting(Engine& engine) {
    const UiSystem& ui = UiSystem::Of(engine);
    const std::vector<UiWaitingItem>& waiting = ui.WaitingList();
    if (!walking_ && (ui.WaitingSerial() != walkSerial_ || frame_ >= nextWalkFrame_)) {
        walking_ = true;
        walkAt_ = 0;
        walkSerial_ = ui.WaitingSerial();
        walkFrame_ = frame_;
    }
    const uint64_t start = SDL_GetPerformanceCounter();
    const auto budget = static_cast<uint64_t>(WaitingBudgetSeconds * static_cast<double>(SDL_GetPerformanceFrequency()));
    preparing_ = true;
    // In frames that draw nothing new (the screen stands, nothing is rasterised); in others only
    // once the walk has waited long for one (something on the screen always moves).
    if (walking_ && (!record_.Changed() || frame_ >= walkFrame_ + WaitingWalkFrames)) {
        for (size_t visits = 0; walkAt_ < waiting.size() && visits < WaitingVisitsAFrame; ++visits) {
            PrepareItem(waiting[walkAt_++]);
            if (SDL_GetPerformanceCounter() - start > budget) break;
        }
        if (walkAt_ >= waiting.size()) {
            walking_ = false;
            nextWalkFrame_ = frame_ + WaitingWalkFrames;
        }
    }
    PrepareHidden(start, budget);
    preparing_ = false;
}

void SdlPainter::Hidden(const UiDrawItem& item) {
    hidden_.push_back({item.graphic, item.rect, item.canvas});
    hiddenSignature_ = (hiddenSignature_ ^ reinterpret_cast<uintptr_t>(item.graphic)) * 1099511628211ull + 1;
}

// The items drawn at no alpha, walked as the waiting items are, in the same frames and within the
// same budget: again when they change and 90 frames after the last walk ended.
void SdlPainter::PrepareHidden(uint64_t start, uint64_t budget) {
    if (hiddenSignature_ != hiddenWalked_ || (hiddenAt_ >= hidden_.size() && frame_ >= nextHiddenWalk_)) {
        hiddenWalked_ = hiddenSignature_;
        hiddenAt_ = 0;
        hiddenWalkFrame_ = frame_;
    }
    if (hiddenAt_ >= hidden_.size()) return;
    if (record_.Changed() && frame_ < hiddenWalkFrame_ + WaitingWalkFrames) return;
    for (size_t visits = 0; hiddenAt_ < hidden_.size() && visits < WaitingVisitsAFrame; ++visits) {
        if (SDL_GetPerformanceCounter() - start > budget) return;
        PrepareItem(hidden_[hiddenAt_++]);
    }
    if (hiddenAt_ >= hidden_.size()) nextHiddenWalk_ = frame_ + WaitingWalkFrames;
}

// What DrawItem would make of it first: its picture by name, or its text at the size and width it
// would be drawn at (a text drawn through its mesh renders the same).
void SdlPainter::PrepareItem(const UiWaitingItem& item) {
    const Graphic::Kind kind = item.graphic->kind();
    const bool grey = item.graphic->material == UiMaterials::Grayscale;
    if (kind == Graphic::Kind::Text) {
        const auto* text = static_cast<const Text*>(item.graphic);
        const Placement p = PlacementOf(*item.rect, *item.canvas);
        const int pixels = static_cast<int>(std::lround(static_cast<float>(text->fontSize) * p.scale));
        TextTexture(FontFile(text->font, false), pixels, TTF_STYLE_NORMAL, static_cast<int>(std::max(p.box.w, 1.0f)), text->text());
    } else if (kind == Graphic::Kind::Image) {
        TextureNamed(static_cast<const Image*>(item.graphic)->sprite, grey);
    } else if (kind == Graphic::Kind::RawImage) {
        const auto* raw = static_cast<const RawImage*>(item.graphic);
        if (raw->runtimeTexture) TextureOf(raw->runtimeTexture, grey);
        else TextureNamed(raw->texture, grey);
    }
}

// ---- the alert panel -------------------------------------------------------------------------

void SdlPainter::DrawAlert(const NativeAlert& alert) {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    FillRect({0, 0, w, h}, {0, 0, 0, 0.5f});
    const float unit = std::max(12.0f, std::min(w, h) / 30.0f);   // the panel's type size
    const float panelW = std::min(w * 0.85f, unit * 28);
    const float pad = unit;
    const std::filesystem::path regular = FontFile({}, false), bold = FontFile({}, true);
    const int pixels = static_cast<int>(unit);

    // Measure the title and the text at the panel's width.
    const auto measure = [&](const std::string& s, const std::filesystem::path& font) {
        const CachedText* t = s.empty() ? nullptr : TextTexture(font, pixels, TTF_STYLE_NORMAL,
                                                                 static_cast<int>(panelW - 2 * pad), s);
        return t ? static_cast<float>(t->height) : 0.0f;
    };
    const float titleH = measure(alert.title, bold), textH = measure(alert.text, regular);
    const float buttonH = unit * 2.2f;
    const float panelH = pad + titleH + (titleH > 0 ? pad / 2 : 0) + textH + pad + buttonH + pad;
    const SDL_FRect panel{(w - panelW) / 2, (h - panelH) / 2, panelW, panelH};
    FillRect(panel, {0.95f, 0.95f, 0.95f, 1.0f});
    float y = panel.y + pad;
    const glm::vec4 ink{0.1f, 0.1f, 0.1f, 1.0f};
    if (titleH > 0) {
        DrawText(alert.title, bold, pixels, TTF_STYLE_NORMAL, ink, {panel.x + pad, y, panelW - 2 * pad, titleH},
                 TextAnchor::UpperCenter, true);
        y += titleH + pad / 2;
    }
    if (textH > 0) {
        DrawText(alert.text, regular, pixels, TTF_STYLE_NORMAL, ink, {panel.x + pad, y, panelW - 2 * pad, textH},
                 TextAnchor::UpperCenter, true);
        y += textH;
    }
    y += pad;
    std::vector<std::string> buttons{alert.button1};
    if (!alert.button2.empty()) buttons.push_back(alert.button2);
    const float gap = pad / 2;
    const float bw = (panelW - 2 * pad - gap * static_cast<float>(buttons.size() - 1)) / static_cast<float>(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        const SDL_FRect b{panel.x + pad + static_cast<float>(i) * (bw + gap), y, bw, buttonH};
        FillRect(b, {0.2f, 0.45f, 0.85f, 1.0f});
        DrawText(buttons[i], bold, pixels, TTF_STYLE_NORMAL, glm::vec4(1.0f), b, TextAnchor::MiddleCenter, false);
        alertButtons_.push_back({b, buttons[i]});
    }
}

// ---- primitives and caches -------------------------------------------------------------------

void SdlPainter::Quad(const std::array<glm::vec2, 4>& corners, glm::vec4 color, SDL_Texture* texture,
                      const std::array<glm::vec2, 4>& uv) {
    const SDL_Color c = ToColor(color);
    // An upright rectangle (the common case: no rotation) goes through the renderer's rectangle
    // copy and fill, much faster than triangles in the software renderer.
    const bool upright = corners[0].x == corners[1].x && corners[2].x == corners[3].x && corners[0].y == corners[3].y &&
                         corners[1].y == corners[2].y && corners[0].x < corners[3].x && corners[0].y < corners[1].y &&
                         uv[0].x == uv[1].x && uv[2].x == uv[3].x && uv[0].y == uv[3].y && uv[1].y == uv[2].y &&
                         uv[0].x <= uv[3].x && uv[1].y <= uv[0].y;
    if (upright) {
        const SDL_FPoint top = ToSdl(corners[1]);
        const SDL_FRect dst{top.x, top.y, corners[3].x - corners[0].x, corners[1].y - corners[0].y};
        if (!texture) {
            record_.DrawColor(c.r, c.g, c.b, c.a);
            record_.Fill(dst);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        const float u0 = uv[0].x * static_cast<float>(tw), u1 = uv[3].x * static_cast<float>(tw);
        const float v0 = uv[1].y * static_cast<float>(th), v1 = uv[0].y * static_cast<float>(th);
        // Only whole texels as the source: otherwise (a scrolled raw image) the triangles below.
        if (u0 >= 0 && v0 >= 0 && u1 <= static_cast<float>(tw) && v1 <= static_cast<float>(th) && u0 == std::floor(u0) &&
            v0 == std::floor(v0) && u1 == std::floor(u1) && v1 == std::floor(v1) && u1 > u0 && v1 > v0) {
            const SDL_Rect src{static_cast<int>(u0), static_cast<int>(v0), static_cast<int>(u1 - u0), static_cast<int>(v1 - v0)};
            record_.TextureColor(texture, c);
            record_.Copy(texture, &src, dst);
            record_.TextureColor(texture, {255, 255, 255, 255});
            return;
        }
    }
    SDL_Vertex v[4];
    for (size_t i = 0; i < 4; ++i) v[i] = {ToSdl(corners[i]), c, {uv[i].x, uv[i].y}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    Geometry(texture, v, 4, idx, 6);
}

// Untextured triangles whose corners are all opaque are drawn without blending, which gives the
// same pixels: the software renderer then fills them in place, rather than in a surface of their
// size (up to the whole screen) made, cleared, blended over and freed for every triangle.
void SdlPainter::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                          int indexCount) {
    const bool opaque = !texture && std::all_of(vertices, vertices + count, [](const SDL_Vertex& v) { return v.color.a == 255; });
    if (opaque) record_.DrawBlend(SDL_BLENDMODE_NONE);
    record_.Geometry(texture, vertices, count, indices, indexCount);
    if (opaque) record_.DrawBlend(SDL_BLENDMODE_BLEND);
}

void SdlPainter::FillRect(SDL_FRect r, glm::vec4 color) {
    const SDL_Color c = ToColor(color);
    record_.DrawColor(c.r, c.g, c.b, c.a);
    record_.Fill(r);
}

SDL_Texture* SdlPainter::TextureOf(const TexturePtr& texture, bool grey) {
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->pixels.size() != static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4)
        return nullptr;
    auto& cache = grey ? greyTextures_ : textures_;
    CachedTexture& cached = CacheEntry(cache, texture.get());
    if (cached.texture && cached.source.lock() != texture) {   // the address of a texture that is gone
        if (preparing_) return nullptr;   // for its drawing to make anew: the shown frame may draw it
        DestroyTexture(cached.texture);
        cached.texture = nullptr;
    }
    if (!cached.texture) {
        cached.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                           texture->width, texture->height);
        Made();
        if (!cached.texture) {
            log_.Warning("Texture " + texture->name + " cannot be made: " + SDL_GetError());
            cache.erase(texture.get());
            return nullptr;
        }
        // RGBA bytes in memory order are ABGR8888 on a little-endian machine.
        if (grey) {
            std::vector<uint8_t>& pixels = pixelScratch_;
            pixels.assign(texture->pixels.begin(), texture->pixels.end());
            for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
                const float l = Luminance(pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f);
                const auto v = static_cast<uint8_t>(std::lround(std::clamp(l, 0.0f, 1.0f) * 255.0f));
                pixels[i] = pixels[i + 1] = pixels[i + 2] = v;
            }
            SDL_UpdateTexture(cached.texture, nullptr, pixels.data(), texture->width * 4);
        } else {
            SDL_UpdateTexture(cached.texture, nullptr, texture->pixels.data(), texture->width * 4);
        }
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        // The renderer reads inside the edges (clamped) whatever the wrap; the filter it follows.
        SDL_SetTextureScaleMode(cached.texture,
                                texture->filter == Texture::Filter::Bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        cached.source = texture;
    }
    Use(cached);
    return cached.texture;
}

SdlPainter::CachedTexture& SdlPainter::CacheEntry(TextureCache& cache, const Texture* texture) {
    if (auto it = cache.find(texture); it != cache.end()) return it->second;
    TextureCache::node_type node = spareTextures_.Take();
    node.key() = texture;
    node.mapped() = {};
    return cache.insert(std::move(node)).position->second;
}

void SdlPainter::SourcesChanged() {
    for (auto it = named_.begin(); it != named_.end();) it = spareNamed_.Erase(named_, it);
    fontFiles_[0].clear();
    fontFiles_[1].clear();
    lineWidths_.Clear();
}

SDL_Texture* SdlPainter::TextureNamed(std::string_view name, bool grey) {
    if (name.empty()) return nullptr;
    if (auto it = named_.find(name); it != named_.end()) {
        Use(it->second);
        return TextureOf(it->second.texture, grey);
    }
    TexturePtr t = textureSource ? textureSource(name) : nullptr;
    if (!t && defaultTextures) t = defaultTextures(name);
    if (t) {   // a name without one is asked again
        auto node = spareNamed_.Take();
        node.key().assign(name);
        node.mapped() = NamedTexture{t};
        Use(node.mapped());
        named_.insert(std::move(node));
    }
    return TextureOf(t, grey);
}

const std::filesystem::path& SdlPainter::FontFile(std::string_view name, bool bold) {
    auto& files = fontFiles_[bold ? 1 : 0];
    if (auto it = files.find(name); it != files.end()) return it->second;
    const std::string_view face = bold ? "DejaVuSans-Bold" : "DejaVuSans";
    std::filesystem::path found;
    for (const auto* source : {&fontSource, &defaultFonts}) {
        if (!*source || !found.empty()) continue;
        if (!name.empty())
            if (std::filesystem::path p = (*source)(name); !p.empty()) found = std::move(p);
    }
    if (found.empty() && defaultFonts)
        if (std::filesystem::path p = defaultFonts(face); !p.empty()) found = std::move(p);
    if (found.empty()) found = bold ? DefaultBoldFont : DefaultFont;
    return files.emplace(std::string(name), std::move(found)).first->second;
}

TTF_Font* SdlPainter::Font(const std::filesystem::path& file, int pixels) {
    pixels = std::clamp(pixels, 1, MaxFontPixels);
    const std::string& name = file.native();
    auto byFile = fonts_.find(std::string_view(name));
    if (byFile != fonts_.end())
        if (TTF_Font* open = (*byFile->second)[static_cast<size_t>(pixels)]) return open;
    TTF_Font* font = nullptr;
    if (TTF_WasInit()) {
        const std::vector<unsigned char>* bytes = FontBytes(name);
        font = bytes ? TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, pixels)
                     : TTF_OpenFont(name.c_str(), pixels);
    }
    if (!font && !warnedFont_) {
        warnedFont_ = true;
        log_.Warning("Font " + name + " cannot be opened: " + TTF_GetError());
    }
    if (font) {
        if (byFile == fonts_.end()) {
            auto sizes = std::make_unique<FontSizes>();
            sizes->fill(nullptr);
            byFile = fonts_.emplace(name, std::move(sizes)).first;
        }
        (*byFile->second)[static_cast<size_t>(pixels)] = font;
    }
    return font;
}

const std::vector<unsigned char>* SdlPainter::FontBytes(const std::string& file) {
    auto it = fontBytes_.find(file);
    if (it == fontBytes_.end()) {
        it = fontBytes_.emplace(file, std::vector<unsigned char>{}).first;
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(file, error);
        std::ifstream in(file, std::ios::binary);
        if (!error && size > 0 && size <= MaxFontFileBytes && in) {
            it->second.resize(static_cast<size_t>(size));
            if (!in.read(reinterpret_cast<char*>(it->second.data()), static_cast<std::streamsize>(size))) it->second.clear();
        }
    }
    return it->second.empty() ? nullptr : &it->second;
}

const SdlPainter::CachedText* SdlPainter::TextTexture(const std::filesystem::path& font, int pixels, int style,
                                                      int wrap, std::string_view text) {
    if (text.empty() || pixels <= 0) return nullptr;
    size_t keep = std::min(text.size(), MaxTextBytes);
    while (keep < text.size() && keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;   // a whole character
    const TextView view{font.native(), std::clamp(pixels, 1, MaxFontPixels), style, std::max(wrap, 0), text.substr(0, keep)};
    if (auto it = texts_.find(view); it != texts_.end()) {
        Use(it->second);
        return &it->second;
    }
    // The key in a spare node where there is one: its strings keep their room.
    auto node = spareTexts_.Take();
    TextKey& key = node.key();
    key.font.assign(view.font);
    key.pixels = view.pixels;
    key.style = view.style;
    key.wrap = view.wrap;
    key.text.assign(view.text);
    TTF_Font* f = Font(font, pixels);
    if (!f) return nullptr;
    TTF_SetFontStyle(f, style);
    const std::string& s = key.text;
    SDL_Surface* surface = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), {255, 255, 255, 255}, static_cast<Uint32>(wrap))
                                    : TTF_RenderUTF8_Blended(f, s.c_str(), {255, 255, 255, 255});
    TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
    if (!surface) return nullptr;
    CachedText t;
    t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    Made();
    t.width = surface->w;
    t.height = surface->h;
    Use(t);
    SDL_FreeSurface(surface);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    node.mapped() = t;
    return &texts_.insert(std::move(node)).position->second;
}

glm::vec2 SdlPainter::DrawText(std::string_view text, const std::filesystem::path& font, int pixels, int style,
                               glm::vec4 color, SDL_FRect box, TextAnchor anchor, bool wrap) {
    const CachedText* t = TextTexture(font, pixels, style, wrap ? static_cast<int>(std::max(box.w, 1.0f)) : 0, text);
    if (!t) return {0, 0};
    const int a = static_cast<int>(anchor);
    const float fx = static_cast<float>(a % 3) / 2.0f, fy = static_cast<float>(a / 3) / 2.0f;   // 0 left/top .. 1 right/bottom
    const SDL_FRect dst{box.x + (box.w - static_cast<float>(t->width)) * fx, box.y + (box.h - static_cast<float>(t->height)) * fy,
                        static_cast<float>(t->width), static_cast<float>(t->height)};
    const SDL_Color c = ToColor(color);
    record_.TextureColor(t->texture, c);
    record_.Copy(t->texture, nullptr, dst);
    return {dst.w, dst.h};
}

float SdlPainter::LineWidth(std::string_view font, int pixels, bool bold, std::string_view line) {
    if (line.empty()) return 0.0f;
    if (FaceChain(font)) {
        float width = 0;
        ForEachFaceRun(bold, pixels, line, [&](const std::filesystem::path& face, std::string_view part) {
            TTF_Font* f = Font(face, pixels);
            measured_.assign(part.substr(0, std::min(part.size(), MaxTextBytes)));
            int w = 0, h = 0;
            if (f && TTF_SizeUTF8(f, measured_.c_str(), &w, &h) == 0) width += static_cast<float>(w);
            else width += fixed_.LineWidth(font, pixels, bold, part);
        });
        return width;
    }
    if (const float* kept = lineWidths_.Find(font, pixels, bold, line)) return *kept;
    TTF_Font* f = Font(FontFile(font, bold), pixels);
    if (!f) return fixed_.LineWidth(font, pixels, bold, line);
    measured_.assign(line.substr(0, std::min(line.size(), MaxTextBytes)));
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, measured_.c_str(), &w, &h) != 0) return fixed_.LineWidth(font, pixels, bold, line);
    lineWidths_.Keep(font, pixels, bold, line, static_cast<float>(w));
    return static_cast<float>(w);
}

float SdlPainter::LineHeight(std::string_view font, int pixels, bool bold) {
    TTF_Font* f = Font(FontFile(font, bold), pixels);
    return f ? static_cast<float>(TTF_FontHeight(f)) : fixed_.LineHeight(font, pixels, bold);
}

// ---- font assets and text meshes ---------------------------------------------------------------

namespace {

// The code point at the start of a UTF-8 text and its length in bytes (a broken sequence reads as
// one byte of U+FFFD).
std::pair<uint32_t, size_t> DecodeUtf8(std::string_view s) noexcept {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || n > s.size()) return {0xFFFD, 1};
    if (n == 1) return {c, 1};
    uint32_t cp = c & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return {0xFFFD, 1};
        cp = cp << 6 | (b(i) & 0x3F);
    }
    return {cp, n};
}

}  // namespace

bool SdlPainter::FaceChain(std::string_view font) {
    chain_.clear();
    if (fontAssets) fontAssets->Chain(font, chain_);
    return !chain_.empty();
}

template <class Visit>
void SdlPainter::ForEachFaceRun(bool bold, int pixels, std::string_view text, Visit&& visit) {
    // The faces of the chain FaceChain found, opened at this size.
    chainFonts_.clear();
    for (const FontAsset* asset : chain_) {
        const std::filesystem::path& file = FontFile(asset->face, bold);
        chainFonts_.push_back({&file, Font(file, pixels)});
    }
    const auto faceOf = [&](uint32_t cp) -> size_t {
        for (size_t i = 0; i < chainFonts_.size(); ++i)
            if (chainFonts_[i].second && TTF_GlyphIsProvided32(chainFonts_[i].second, cp)) return i;
        return 0;   // no face has it: the asset's own draws its missing-glyph box
    };
    size_t start = 0, face = 0;
    for (size_t at = 0; at < text.size();) {
        const auto [cp, length] = DecodeUtf8(text.substr(at));
        const size_t f = (cp == ' ' || cp == '\t') && at > start ? face : faceOf(cp);   // blanks stay with their stretch
        if (at > start && f != face) {
            visit(*chainFonts_[face].first, text.substr(start, at - start));
            start = at;
        }
        face = f;
        at += length;
    }
    if (start < text.size()) visit(*chainFonts_[face].first, text.substr(start));
}

void SdlPainter::DrawTextMesh(Text& text, const UiDrawItem& item, const std::array<glm::vec2, 4>& corners, float scale,
                              int pixels, SDL_FRect box) {
    const std::vector<UiVertex>& mesh = text.Mesh(*this, scale);
    if (mesh.empty()) return;
    const CachedText* t = TextTexture(FontFile(text.font, false), pixels, TTF_STYLE_NORMAL,
                                      static_cast<int>(std::max(box.w, 1.0f)), text.text());
    if (!t) return;
    // From the element's own space to the screen through its corners (lower left, upper left,
    // upper right, lower right); the groups' alpha on top of each vertex's own.
    const Rect r = item.rect->rect();
    const float groups = item.alpha / std::max(std::min(item.graphic->color.a, 1.0f), 1e-6f);
    meshVertices_.clear();
    for (const UiVertex& v : mesh) {
        const float u = r.width != 0 ? (v.position.x - r.x) / r.width : 0.0f;
        const float w = r.height != 0 ? (v.position.y - r.y) / r.height : 0.0f;
        const glm::vec2 screen = corners[0] + (corners[3] - corners[0]) * u + (corners[1] - corners[0]) * w;
        const float a = std::clamp(static_cast<float>(v.color.a) * groups, 0.0f, 255.0f);
        meshVertices_.push_back({ToSdl(screen), {v.color.r, v.color.g, v.color.b, static_cast<Uint8>(std::lround(a))},
                                 {v.uv0.x, 1.0f - v.uv0.y}});
    }
    record_.TextureColor(t->texture, {255, 255, 255, 255});
    record_.Geometry(t->texture, meshVertices_.data(), static_cast<int>(meshVertices_.size() / 3 * 3), nullptr, 0);
}

void SdlPainter::Evict() {
    // What was not drawn this frame or the last, nor is waiting to be, goes; a text shown every
    // frame stays rendered.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (Unused(it->second)) {
            DestroyTexture(it->second.texture);
            it = spareTexts_.Erase(texts_, it);
        } else {
            ++it;
        }
    }
    for (auto it = named_.begin(); it != named_.end();) {
        if (Unused(it->second)) it = spareNamed_.Erase(named_, it);
        else ++it;
    }
    for (auto* cache : {&textures_, &greyTextures_, &silhouetteTextures_})
        for (auto it = cache->begin(); it != cache->end();) {
            if (Unused(it->second) || it->second.source.expired()) {
                DestroyTexture(it->second.texture);
                it = spareTextures_.Erase(*cache, it);
            } else {
                ++it;
            }
        }
}

}  // namespace Quarrystone::Platform

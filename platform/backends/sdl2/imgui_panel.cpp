/*
 * Shows a DebugPanel's options in an ImGui window and draws the result through SDL's renderer.
 * Events come in through ProcessEvent, which feeds ImGui, remembers the mouse and says whether the
 * panel takes the event; Draw then builds the window from the options, writes edits back to the
 * panel and passes ImGui's triangles to RenderDrawData. ImGui works on one current context per
 * process, so each public entry point selects this panel's own before anything else. The two sides
 * share shown_, which Draw sets and ProcessEvent reads.
 */
#include "platform/backends/sdl2/imgui_panel.h"

#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include <array>
#include <cfloat>
#include <cstring>
#include <exception>
#include <string>

namespace Quarrystone::Platform {

namespace {

// A text into a fixed buffer for ImGui's text fields; longer texts are cut at a whole character.
template <size_t N>
void Fill(std::array<char, N>& buffer, const std::string& text) {
    // One byte is kept for the terminator. Bytes of the form 10xxxxxx continue a UTF-8 character,
    // so the cut moves back while it would land on one: with N = 4, "abéd" would be cut at 3,
    // inside the é, and ends up as "ab". A text that fits is not touched.
    size_t n = std::min(text.size(), N - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer.data(), text.data(), n);
    buffer[n] = '\0';
}

}  // namespace

ImGuiPanel::ImGuiPanel(SDL_Window* window, SDL_Renderer* renderer, Logger& log)
    : window_(window), renderer_(renderer), log_(log) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;   // no imgui.ini beside the program
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForSDLRenderer(window_);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    // On a little-endian machine ABGR8888 lies in memory as the bytes R, G, B, A, which is the
    // order ImGui's atlas comes in.
    fontTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (fontTexture_) {
        SDL_UpdateTexture(fontTexture_, nullptr, pixels, w * 4);
        // The glyphs' shapes are in the alpha channel, so without blending each letter would be a
        // filled box.
        SDL_SetTextureBlendMode(fontTexture_, SDL_BLENDMODE_BLEND);
    } else {
        log_.Warning(std::string("The debug panel's font texture cannot be made: ") + SDL_GetError());
    }
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(fontTexture_));
}

// The SDL half keeps its state in the context, so it shuts down first. The renderer must still
// exist here, because destroying it would already have freed the font texture.
ImGuiPanel::~ImGuiPanel() {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
    if (fontTexture_) SDL_DestroyTexture(fontTexture_);
}

bool ImGuiPanel::ProcessEvent(const SDL_Event& event, bool panelVisible) {
    ImGui::SetCurrentContext(context_);
    // ImGui gets events even while the panel is hidden, so that a key or button released meanwhile
    // does not stay down for it.
    ImGui_ImplSDL2_ProcessEvent(&event);
    switch (event.type) {
        case SDL_MOUSEMOTION:
            mouseX_ = static_cast<float>(event.motion.x), mouseY_ = static_cast<float>(event.motion.y), mouseIn_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseX_ = static_cast<float>(event.button.x), mouseY_ = static_cast<float>(event.button.y), mouseIn_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) mouseIn_ = false;
            break;
        default: break;
    }
    // ImGui works out its capture flags during a frame, so they mean something only once the panel
    // has been drawn. A panel switched on since the last Draw takes no events yet.
    if (!panelVisible || !shown_) return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
        default: return false;
    }
}

void ImGuiPanel::Draw(DebugPanel& panel) {
    ImGui::SetCurrentContext(context_);
    // Set before the early return, so that hiding the panel also clears it.
    shown_ = panel.visible;
    if (!panel.visible) return;
    ImGui_ImplSDL2_NewFrame();
    // This has to stand between the two NewFrame calls: the SDL half may write its own position in
    // the first, and ImGui reads the position in the second. -FLT_MAX is ImGui's value for no
    // mouse.
    ImGui::GetIO().MousePos = mouseIn_ ? ImVec2(mouseX_, mouseY_) : ImVec2(-FLT_MAX, -FLT_MAX);
    ImGui::NewFrame();
    // With no ini file, this place and size apply once per context, and the user's own moves last
    // as long as the context does. A height of 0 fits the window to its content.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360, 0), ImGuiCond_FirstUseEver);
    bool open = true;
    if (ImGui::Begin(panel.title.c_str(), &open)) {
        // The options may change while the panel walks them (a button removing one): walk a copy
        // of the names and look each up again.
        std::vector<std::string> names;
        for (const DebugPanel::Option& o : panel.Options()) names.push_back(o.name);
        for (const std::string& name : names) {
            const DebugPanel::Option* o = panel.Find(name);
            if (!o) continue;
            // Keeps the "Copy" buttons of different options apart, since ImGui tells widgets apart
            // by label within the ID stack.
            ImGui::PushID(name.c_str());
            // The catch lies inside PushID and PopID, so an option that throws leaves the ID stack
            // balanced and the ones after it are still drawn.
            try {
                switch (o->kind) {
                    case DebugPanel::Kind::Text: {
                        std::array<char, 1024> buffer;
                        Fill(buffer, panel.Read(name));
                        // With EnterReturnsTrue the text is written back on Enter, not at each
                        // keystroke.
                        ImGuiInputTextFlags flags = o->ReadOnly() ? ImGuiInputTextFlags_ReadOnly : ImGuiInputTextFlags_EnterReturnsTrue;
                        if (ImGui::InputText(name.c_str(), buffer.data(), buffer.size(), flags) && !o->ReadOnly())
                            panel.SetText(name, buffer.data());
                        ImGui::SameLine();
                        // Takes the option's text afresh rather than the buffer, which holds at
                        // most 1023 bytes.
                        if (ImGui::SmallButton("Copy")) SDL_SetClipboardText(panel.Read(name).c_str());
                        break;
                    }
                    case DebugPanel::Kind::Number: {
                        // Without a getter the field starts from 0. The step buttons move by the
                        // increment, or by ten times as much with Ctrl held.
                        double v = o->getNumber ? o->getNumber() : 0.0;
                        if (o->ReadOnly()) {
                            ImGui::Text("%s: %s", name.c_str(), panel.Read(name).c_str());
                        } else if (ImGui::InputDouble(name.c_str(), &v, o->range.increment, o->range.increment * 10, "%.6g")) {
                            panel.SetNumber(name, v);
                        }
                        break;
                    }
                    case DebugPanel::Kind::Toggle: {
                        bool on = o->getToggle && o->getToggle();
                        if (ImGui::Checkbox(name.c_str(), &on)) panel.SetToggle(name, on);
                        break;
                    }
                    case DebugPanel::Kind::Button:
                        if (ImGui::Button(name.c_str())) panel.Press(name);
                        break;
                }
            } catch (const std::exception& e) {
                log_.Error("Exception in the debug panel's option " + name + ": " + e.what());
            }
            ImGui::PopID();
        }
    }
    // ImGui needs End even when Begin returned false for a collapsed window.
    ImGui::End();
    // The close button takes effect from the next Draw; this frame is still rendered.
    if (!open) panel.visible = false;
    ImGui::Render();
    RenderDrawData();
}

void ImGuiPanel::RenderDrawData() {
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data || data->TotalVtxCount == 0) return;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const ImVec2 scale = data->FramebufferScale;
    SDL_Rect oldClip;
    SDL_RenderGetClipRect(renderer_, &oldClip);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        const ImDrawVert* vertices = list->VtxBuffer.Data;
        const ImDrawIdx* indices = list->IdxBuffer.Data;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // ResetRenderState is a marker value, not a function, and must not be called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            // ClipRect holds two corners, not a size: at scale 1 and origin 0, (10, 10, 370, 200)
            // gives a clip 360 wide and 190 high.
            const float x0 = (cmd.ClipRect.x - data->DisplayPos.x) * scale.x, y0 = (cmd.ClipRect.y - data->DisplayPos.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - data->DisplayPos.x) * scale.x, y1 = (cmd.ClipRect.w - data->DisplayPos.y) * scale.y;
            if (x1 <= x0 || y1 <= y0) continue;
            const SDL_Rect clip{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
            SDL_RenderSetClipRect(renderer_, &clip);
            // A command's indices count from its VtxOffset, so the base moves and the vertex count
            // shrinks with it: 100 vertices at offset 40 leave 60.
            const ImDrawVert* v = vertices + cmd.VtxOffset;
            static_assert(sizeof(ImDrawIdx) == 2 || sizeof(ImDrawIdx) == 4);
            // ImGui's colours are RGBA bytes in memory, as SDL_Color.
            SDL_RenderGeometryRaw(renderer_, static_cast<SDL_Texture*>(cmd.GetTexID()),
                                  reinterpret_cast<const float*>(&v->pos), sizeof(ImDrawVert),
                                  reinterpret_cast<const SDL_Color*>(&v->col), sizeof(ImDrawVert),
                                  reinterpret_cast<const float*>(&v->uv), sizeof(ImDrawVert),
                                  list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset), indices + cmd.IdxOffset,
                                  static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
        }
    }
    // SDL reports an empty rectangle when no clip was set, and null turns clipping off again.
    SDL_RenderSetClipRect(renderer_, oldClip.w > 0 ? &oldClip : nullptr);
    (void)outW, (void)outH, (void)window_;
}

}  // namespace Quarrystone::Platform

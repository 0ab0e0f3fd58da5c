#pragma once
// The debug panel on Dear ImGui: one ImGui context per window, fed SDL's events, drawing the
// engine's DebugPanel options through the SDL renderer (Debian's ImGui brings the SDL platform
// half; the SDL_Renderer half is this file's). Internal to the SDL2 backend.

#include <SDL.h>

#include "platform/debugpanel/debug_panel.h"
#include "platform/log/logger.h"

struct ImGuiContext;

namespace Quarrystone::Platform {

class ImGuiPanel {
public:
    ImGuiPanel(SDL_Window* window, SDL_Renderer* renderer, Logger& log);
    ~ImGuiPanel();
    ImGuiPanel(const ImGuiPanel&) = delete;
    ImGuiPanel& operator=(const ImGuiPanel&) = delete;

    // Every SDL event, before the game sees it. True when the panel takes it (the pointer or the
    // keyboard is on the panel while it shows): the game then does not see it.
    bool ProcessEvent(const SDL_Event& event, bool panelVisible);
    // Draws the panel over what is drawn (nothing while it is hidden).
    void Draw(DebugPanel& panel);

private:
    void RenderDrawData();
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    Logger& log_;
    ImGuiContext* context_ = nullptr;
    SDL_Texture* fontTexture_ = nullptr;
    bool shown_ = false;   // drawn in the last frame
    // The mouse as its events last placed it, in window coordinates; off the window: none.
    // ImGui's SDL half reads the mouse's position from SDL's state, which pushed events and some
    // video drivers leave alone; the events always carry it.
    float mouseX_ = -1, mouseY_ = -1;
    bool mouseIn_ = false;
};

}  // namespace Quarrystone::Platform

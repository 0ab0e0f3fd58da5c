/*
 * Builds an eight-way outline from copies of a text mesh, and a two-texel gradient texture for a
 * raw image. The outline works in a member list: the mesh is copied in, widened pass by pass,
 * adjusted for one text shader and copied back over the input. The gradient is made once at
 * creation, kept by the component and handed to the image.
 */
#include "ui/toolkit/text_effects.h"

#include <memory>

namespace Quarrystone::Drovn {

void ImprovedOutline::ModifyMesh(std::vector<Platform::UiVertex>& triangles) {
    if (!IsActive()) return;
    m_Verts.assign(triangles.begin(), triangles.end());
    const size_t n = m_Verts.size();
    const Platform::Color32 color = Platform::ToColor32(effectColor());
    const float x = effectDistance().x, y = effectDistance().y;
    const float f = Diagonal;
    const float steps[8][2] = {
        {-x * f, -y * f}, {-x * f, y * f}, {x * f, -y * f}, {x * f, y * f}, {-x, 0.0f}, {x, 0.0f}, {0.0f, -y}, {0.0f, y},
    };
    m_Verts.reserve(9 * n);
    // Pass k works on the n vertices from k·n; after the first, these are the ones the pass before
    // appended. With n = 6 the ranges start at 0, 6 and so on to 42.
    for (size_t k = 0; k < 8; ++k) ApplyShadow(m_Verts, color, k * n, (k + 1) * n, steps[k][0], steps[k][1]);

    const Platform::Graphic* text = object().Find<Platform::Text>();
    if (!text) text = object().Find<Platform::RichText>();
    // Stops n short of the end, where the text's own vertices lie, so these keep their uv1.
    if (text && text->material == FancyTextShader)
        for (size_t i = 0; i + n < m_Verts.size(); ++i) m_Verts[i].uv1 = {0.0f, 0.0f};

    triangles.assign(m_Verts.begin(), m_Verts.end());
}

}  // namespace Quarrystone::Drovn

namespace Quarrystone::Drovn::Game::View::UserInterface {

void GradientTopDown::OnCreate() {
    Platform::RawImage* raw = object().Find<Platform::RawImage>();
    if (!raw) return;
    auto texture = std::make_shared<Platform::Texture>();
    texture->name = "GradientTopDown";
    texture->width = 1;
    texture->height = 2;
    texture->filter = Platform::Texture::Filter::Bilinear;
    texture->wrap = Platform::Texture::Wrap::Clamp;
    // The texture's rows run from the top: the upper texel is the top colour, the lower the bottom.
    const Platform::Color32 top = Platform::ToColor32(topColor), bottom = Platform::ToColor32(bottomColor);
    texture->pixels = {top.r, top.g, top.b, top.a, bottom.r, bottom.g, bottom.b, bottom.a};
    texture_ = texture;
    raw->color = Platform::Colors::White;
    raw->runtimeTexture = texture_;
}

}  // namespace Quarrystone::Drovn::Game::View::UserInterface

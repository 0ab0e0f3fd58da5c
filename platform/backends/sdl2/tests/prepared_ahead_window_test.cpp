// What a switched-off canvas would draw (a menu page the player has not gone to) is made ahead in
// the frames that draw nothing new: its pictures uploaded and its texts rendered, so that the
// frame it is switched on in makes no texture and draws exactly what drawing it from nothing draws.
// A text whose words change after it was prepared shows its new words, and a picture let go of
// after it was prepared is not drawn in place of the one that replaced it. What is drawn at no
// alpha (a list about to fade in) is made ahead the same way.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "support/window_fixture.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Platform::Testing {
namespace {

using Drovn::Game::Toolkit::BuildRoot;
using Drovn::Game::Toolkit::Node;
namespace Anchor = Drovn::Game::Toolkit::Anchor;

struct WaitingPage {
    Ref<RectTransform> root;
    Ref<CanvasGroup> fade;
    Ref<Canvas> canvas;
    Ref<Text> label;
    Ref<RawImage> picture;
};

// A page as a canvas of its own (x 20..300, y 30..210): a backdrop, a label (x 30..230,
// y 150..200), a placeholder icon and a picture (x 200..260, y 50..110).
Node WaitingPageNode(std::string_view words) {
    Node page = Node("Page").Anchor(Anchor::BottomLeft).Pivot({0, 0}).At({20, 30}).Size({280, 180}).Canvas().Bind(&WaitingPage::canvas);
    page.Children(Node("Backdrop").Stretch().Image({0.2f, 0.3f, 0.6f, 1.0f}),
                  Node("Label").Anchor(Anchor::BottomLeft).Pivot({0, 0}).At({10, 120}).Size({200, 50}).Text(words).FontSize(24)
                      .Bind(&WaitingPage::label),
                  Node("Icon").Anchor(Anchor::BottomLeft).Pivot({0, 0}).At({20, 20}).Size({64, 64}).Image().Sprite("icons/star"),
                  Node("Picture").Anchor(Anchor::BottomLeft).Pivot({0, 0}).At({180, 20}).Size({60, 60}).RawImage("")
                      .Bind(&WaitingPage::picture));
    return page;
}

Node WaitingPageScene(std::string_view words) {
    return Node("Canvas").Canvas().Bind(&WaitingPage::root).Children(WaitingPageNode(words));
}

// The page shown, its content in a group at no alpha (as a list waits before it fades in).
Node FadingPageScene(std::string_view words) {
    return Node("Canvas").Canvas().Bind(&WaitingPage::root).Children(
        Node("Fade").Stretch().Group(0).Bind(&WaitingPage::fade).Children(WaitingPageNode(words)));
}

// An opaque square texture of one colour.
TexturePtr SolidTexture(uint8_t r, uint8_t g, uint8_t b) {
    auto t = std::make_shared<Texture>();
    t->width = t->height = 8;
    for (int i = 0; i < 64; ++i) t->pixels.insert(t->pixels.end(), {r, g, b, 255});
    return t;
}

class PreparedAhead : public WindowTest {
protected:
    // Enough frames for everything a page drew, prepared or not, to be let go of.
    static constexpr int ForgetFrames = 600;

    WaitingPage Build(std::string_view words, bool on, const TexturePtr& picture) {
        WaitingPage page = BuildRoot<WaitingPage>(window->engine(), WaitingPageScene(words));
        // Without a texture of its own, the picture by name from the window's source.
        page.picture->runtimeTexture = picture;
        if (!picture) page.picture->texture = "waiting-picture";
        page.canvas->SetEnabled(on);
        return page;
    }
    // The screen with the page drawn from nothing (every texture it draws made in its frame),
    // the page then gone and everything it drew let go of.
    Texture Reference(std::string_view words, const TexturePtr& picture) {
        WaitingPage page = Build(words, true, picture);
        window->Step(2);
        Texture shot = window->Screenshot();
        window->engine().Destroy(page.root->object());
        window->Step(ForgetFrames);
        return shot;
    }
    static int Lit(const Texture& shot) {   // white pixels in the label's box
        int lit = 0;
        for (int y = 150; y < 200; ++y)
            for (int x = 30; x < 230; ++x)
                if (const Rgb c = PixelAt(shot, x, y); c.r > 200 && c.g > 200 && c.b > 200) ++lit;
        return lit;
    }
};

TEST_F(PreparedAhead, APageSwitchedOnDrawsFromWhatWasMadeWhileTheScreenStood) {
    const TexturePtr red = SolidTexture(230, 20, 20);
    const Texture reference = Reference("Made ahead", red);
    ASSERT_GT(Lit(reference), 0);

    // The page's root draws nothing itself: with the page switched off, nothing new shows.
    const uint64_t ahead = window->TexturesMadeAhead(), drawn = window->FramesDrawn();
    WaitingPage page = Build("Made ahead", false, red);
    window->Step(20);
    EXPECT_GE(window->TexturesMadeAhead(), ahead + 3) << "the label, the icon and the picture made ahead";
    EXPECT_EQ(window->FramesDrawn(), drawn) << "the frames that made them drew nothing new";

    // Switched on long after (the walks that keep what they found run meanwhile).
    window->Step(ForgetFrames);
    const uint64_t made = window->TexturesMade();
    page.canvas->SetEnabled(true);
    window->Step(1);
    EXPECT_EQ(window->TexturesMade(), made) << "the frame it shows in makes no texture";
    const Texture shot = window->Screenshot();
    EXPECT_EQ(shot.pixels, reference.pixels) << "drawn as drawing it from nothing draws it";
    EXPECT_TRUE(Near(PixelAt(shot, 230, 80), {230, 20, 20}));
}

TEST_F(PreparedAhead, WordsChangedAfterTheirTextWasMadeAheadShowAsTheNewWords) {
    const TexturePtr red = SolidTexture(230, 20, 20);
    const Texture before = Reference("Before", red), after = Reference("After it changed", red);
    ASSERT_NE(Lit(before), Lit(after));

    WaitingPage page = Build("Before", false, red);
    window->Step(20);
    page.label->SetText("After it changed");
    page.canvas->SetEnabled(true);
    window->Step(1);
    EXPECT_EQ(window->Screenshot().pixels, after.pixels);
}

TEST_F(PreparedAhead, APictureLetGoOfAfterItWasMadeAheadIsNotDrawnForTheOneThatReplacedIt) {
    TexturePtr red = SolidTexture(230, 20, 20);
    const TexturePtr green = SolidTexture(20, 200, 40);
    const auto source = [this](TexturePtr picture) {
        window->SetTextureSource([picture](std::string_view name) { return name == "waiting-picture" ? picture : nullptr; });
    };
    source(green);
    const Texture reference = Reference("Picture", nullptr);

    source(red);
    WaitingPage page = Build("Picture", false, nullptr);
    window->Step(20);
    // The source gives another picture by that name now, and the red one is let go of.
    source(green);
    red.reset();
    page.canvas->SetEnabled(true);
    window->Step(1);
    const Texture shot = window->Screenshot();
    EXPECT_TRUE(Near(PixelAt(shot, 230, 80), {20, 200, 40})) << PixelAt(shot, 230, 80);
    EXPECT_EQ(shot.pixels, reference.pixels);
}

TEST_F(PreparedAhead, WhatIsDrawnAtNoAlphaIsMadeAheadAndDrawnFromThatOnceItShows) {
    const TexturePtr red = SolidTexture(230, 20, 20);
    const Texture reference = Reference("At no alpha", red);
    ASSERT_GT(Lit(reference), 0);

    WaitingPage page = BuildRoot<WaitingPage>(window->engine(), FadingPageScene("At no alpha"));
    page.picture->runtimeTexture = red;
    const uint64_t ahead = window->TexturesMadeAhead();
    window->Step(2);
    const uint64_t drawn = window->FramesDrawn();
    window->Step(20);
    EXPECT_GE(window->TexturesMadeAhead(), ahead + 3) << "the label, the icon and the picture made ahead";
    EXPECT_EQ(window->FramesDrawn(), drawn) << "the frames that made them drew nothing new";

    window->Step(ForgetFrames);
    const uint64_t made = window->TexturesMade();
    page.fade->SetAlpha(1);
    window->Step(1);
    EXPECT_EQ(window->TexturesMade(), made) << "the frame it shows in makes no texture";
    EXPECT_EQ(window->Screenshot().pixels, reference.pixels) << "drawn as drawing it from nothing draws it";
}

}  // namespace
}  // namespace Quarrystone::Platform::Testing

#pragma once
// The special offer carousels' descriptions: one carousel with a panel per offer track, and the
// launch carousel's slot in the menu's kit.
//
//   <carousel> (SpecialOfferCarousel, MainMenuHorizontalScrollLock)
//     Container (its row; shown while open or animating)
//       Banner (takes the drags), Viewport / Row / Offer0..OfferN (SpecialOfferUI, one per track)
//         Picture (the offer's picture; "Whitefill" until it loads) / Shine
//         Ends / Label, ButtonPlace / Buy / Label, GemIcon, GoldIcon, LinkPlace / Link / Label
//       Blips / Blip0..BlipN / Mark
//
//   LaunchCarousel: the launch carousel (track "launch") on its own canvas over the menu's pages.

#include <string>
#include <vector>

#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

// The look of a carousel: its size, the pages' width (at least the view's reach, so that one page
// is in view at a time) and the number of blips.
struct OfferCarouselLook {
    glm::vec2 size{1000, 280};
    float pageWidth = 1000;
    float pictureHeight = 170;
    int32_t blips = 4;
};

// A carousel of panels for `tracks`, in page order.
Toolkit::Node SpecialOfferCarouselDescription(std::string name, const std::vector<std::string>& tracks,
                                              const OfferCarouselLook& look = {});
// The launch carousel's root: the carousel of the track "launch" over the menu.
Toolkit::Node LaunchCarouselDescription();
ScreenTemplate LaunchCarouselScreen();

// The tracks of the shop's two carousels.
std::vector<std::string> ShopCarouselTracksA();
std::vector<std::string> ShopCarouselTracksB();

}  // namespace Quarrystone::Drovn::Game

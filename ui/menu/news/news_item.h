#pragma once
// One row of the news popup's lists, a news item or an inbox entry alike: headline, text and
// date, a picture or a video's thumbnail loaded in the background through the "news" image cache,
// up to two buttons, up to five reward amounts, a chest, and a button that opens a clan's
// information (or a sender's profile). A list makes the row from its template and calls Setup once;
// the row does the rest.
//
// Every text is set as plain text: headlines and bodies of inbox rows are other players' words and
// are never read as markup. Pictures come only over https (http to a loopback host), sized and
// decoded within the image loader's bounds; a link opens only through the application's checked
// URL opener.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "rules/json/date_time.h"
#include "rules/player_profile.h"
#include "ui/menu/news/news_document.h"
#include "ui/toolkit/chest_ui.h"

namespace Quarrystone::Platform {
class WebDownload;
}

namespace Quarrystone::Drovn::Game {

class NewsItem final : public Platform::Component {
public:
    using Action = std::function<void()>;
    static constexpr std::string_view CacheFolder = "news";
    // A picture wider or taller than this is not shown (the loader's own limit is larger).
    static constexpr int32_t MaxPictureSide = 2048;

    // What Setup fills the row with.
    struct Content {
        DateTime date{};   // the smallest value: no date text
        std::string headline{}, news{};
        std::string buttonDoTxt{};   // the address behind the first button, read only to find a video
        std::string buttonText{};
        Action buttonDo{};
        std::string button2Text{};
        Action button2Do{};
        int32_t xpReward = 0, goldReward = 0, gemReward = 0, dustReward = 0, runeReward = 0;
        std::string clanId{};
        int32_t chestId = 0, prestigeTier = 0;
        std::string senderId{};
        std::string imageURL{};
    };

    void Setup(Content content);
    // The picture routine: the cache, else the download (saved to the cache), then shown.
    Platform::Routine FillImage(News::Picture picture);
    void DoButton();
    void DoButton2();
    // The clan's information (with a clan id) or else the sender's profile, once fetched.
    void DoClanInfoButton();
    void OpenProfile(const SharedDataDefinitions::PlayerProfile& profile);

    // The date's text: "" for the smallest date, else the short date form.
    static std::string DateText(DateTime date);

    // ----- set in the template -----
    Platform::Ref<Platform::Text> HeadLine, News, Date;
    Platform::Ref<Platform::RawImage> ImageDisabler;
    Platform::Ref<Platform::LayoutElement> imageLayout;   // on the picture: its height
    Platform::Ref<Platform::GameObject> videoImage;
    Platform::Ref<Platform::GameObject> ButtonDisabler, Button2Disabler;
    Platform::Ref<Platform::Button> ImageButton;
    Platform::Ref<Platform::GameObject> ClanInfoButtonDisabler;
    Platform::Ref<Platform::Text> Button, Button2;
    Platform::Ref<ChestUI> chestRewardChestUI;
    Platform::Ref<Platform::GameObject> chestGroup;
    Platform::Ref<Platform::Text> xpRewardText, goldRewardText, runeRewardText, gemRewardText, dustRewardText;
    Platform::Ref<Platform::RectTransform> container;   // the list's content: the picture's width

    // ----- the row's state -----
    Action ButtonAction, Button2Action;
    std::string clanId, senderId, videoLink, imgURL;
    News::Addresses addresses;   // the popup's, copied before Setup
    bool hasPicture = false;

protected:
    void OnEnabled() override;

private:
    // The picture the row shows, when it has one to load.
    std::optional<News::Picture> PictureToLoad() const;
    void StartLoading();
    void ShowReward(const Platform::Ref<Platform::Text>& text, int32_t amount);
    Platform::RoutineId loading_;
    std::shared_ptr<Platform::WebDownload> download_;
    std::string downloadUrl_;
};

}  // namespace Quarrystone::Drovn::Game

#include "ui/menu/news/news_item.h"

#include <memory>
#include <utility>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/image/texture.h"
#include "platform/net/web_download.h"
#include "platform/render/texture.h"
#include "platform/text/date_format.h"
#include "platform/text/number_format.h"
#include "server/account_requests.h"
#include "server/clan_requests.h"
#include "server/web_api_request.h"
#include "ui/toolkit/picture_texture.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace {

void SetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(const Platform::Ref<Platform::Text>& text, std::string_view value) {
    if (text) text->SetText(value);
}

}  // namespace

std::string NewsItem::DateText(DateTime date) {
    if (date == DateTime()) return {};
    return Platform::FormatDate(Platform::UtcTime(Platform::UtcTicks(date.Ticks() - DateTime::UnixEpochTicks)), "d");
}

void NewsItem::Setup(Content c) {
    SetText(Date, DateText(c.date));
    SetText(HeadLine, c.headline);
    SetText(News, c.news);
    imgURL = std::move(c.imageURL);
    clanId = std::move(c.clanId);
    senderId = std::move(c.senderId);

    SetActive(ButtonDisabler, false);
    SetActive(Button2Disabler, false);
    if (ImageButton) ImageButton->interactable = false;
    for (const auto* text : {&xpRewardText, &goldRewardText, &gemRewardText, &dustRewardText, &runeRewardText})
        if (*text) (*text)->object().transform().parent()->object().SetActive(false);
    SetActive(chestGroup, false);

    if (!c.buttonText.empty()) {
        SetActive(ButtonDisabler, true);
        SetText(Button, c.buttonText);
        ButtonAction = std::move(c.buttonDo);
        if (ImageButton) ImageButton->interactable = true;
    }
    if (!c.button2Text.empty()) {
        SetActive(Button2Disabler, true);
        SetText(Button2, c.button2Text);
        Button2Action = std::move(c.button2Do);
    }
    ShowReward(xpRewardText, c.xpReward);
    ShowReward(goldRewardText, c.goldReward);
    ShowReward(gemRewardText, c.gemReward);
    ShowReward(dustRewardText, c.dustReward);
    ShowReward(runeRewardText, c.runeReward);
    if (c.chestId != 0) {
        SetActive(chestGroup, true);
        SpriteManager* sprites = SpriteManager::instance(engine());
        if (sprites && chestRewardChestUI) {
            if (ChestUI* replaced = sprites->ReplaceChestUI(c.chestId, c.prestigeTier, *chestRewardChestUI))
                chestRewardChestUI = *replaced;
        }
    }
    SetActive(ClanInfoButtonDisabler, !clanId.empty() || !senderId.empty());
    if (ImageDisabler) ImageDisabler->object().SetActive(false);

    if (imgURL.empty() && !c.buttonDoTxt.empty() && !addresses.videoHost.empty() &&
        c.buttonDoTxt.find(addresses.videoHost) != std::string::npos)
        videoLink = std::move(c.buttonDoTxt);
    if (ImageDisabler) ImageDisabler->runtimeTexture.reset();
    hasPicture = false;
    if (object().ActiveInHierarchy()) StartLoading();
}

void NewsItem::ShowReward(const Platform::Ref<Platform::Text>& text, int32_t amount) {
    if (amount == 0 || !text) return;
    text->object().transform().parent()->object().SetActive(true);
    text->SetText(Platform::FormatNumber(amount, "N0"));
}

std::optional<News::Picture> NewsItem::PictureToLoad() const {
    if (!imgURL.empty()) {
        std::string prefix = addresses.imageStorePrefix;
        if (prefix.empty()) prefix = WebAPIRequest::Settings(engine()).fileStoreBase + "news/";
        return News::ImagePicture(imgURL, prefix);
    }
    if (!videoLink.empty()) return News::VideoPicture(videoLink, addresses);
    return std::nullopt;
}

void NewsItem::StartLoading() {
    StopRoutine(loading_);
    if (hasPicture) return;
    if (std::optional<News::Picture> picture = PictureToLoad()) loading_ = StartRoutine(FillImage(std::move(*picture)));
}

void NewsItem::OnEnabled() {
    if (!hasPicture && (!imgURL.empty() || !videoLink.empty())) StartLoading();
}

Platform::Routine NewsItem::FillImage(News::Picture picture) {
    Platform::Engine& eng = engine();
    WebAPIRequest::ClearOldImageRecords(eng, CacheFolder);
    std::optional<Platform::Texture2D> texture = WebAPIRequest::LoadImageFromCache(eng, picture.cacheName, CacheFolder);
    if (!texture) {
        Platform::IHttpClient* http = WebAPIRequest::Services(eng).http;
        // A download the row started before it was last switched off goes on being waited for.
        if (http && (!download_ || downloadUrl_ != picture.url)) {
            download_ = Platform::WebDownload::Get(*http, picture.url);
            downloadUrl_ = picture.url;
        }
        if (download_) {
            const std::shared_ptr<Platform::WebDownload> download = download_;
            co_await Platform::WaitFor(download);
            download_.reset();
            if (!download->IsNetworkError() && !download->IsHttpError() && !download->Data().empty()) {
                WebAPIRequest::SaveImageToCache(eng, picture.cacheName, download->Data(), CacheFolder);
                texture = WebAPIRequest::LoadImageFromCache(eng, picture.cacheName, CacheFolder);
            }
        }
    }
    WebAPIRequest::ClearOversizedImageRecords(eng, CacheFolder);
    if (!texture || texture->Width() > MaxPictureSide || texture->Height() > MaxPictureSide) co_return;
    if (!ImageDisabler) co_return;
    ImageDisabler->runtimeTexture = Toolkit::PictureTexture(*texture, picture.cacheName);
    if (imageLayout && container) {
        const Platform::Padding padding = [&] {
            const auto* group = container->object().Find<Platform::VerticalLayoutGroup>();
            return group ? group->padding : Platform::Padding{};
        }();
        const float width = container->rect().width - padding.left - padding.right;
        imageLayout->preferredHeight = width * static_cast<float>(texture->Height()) / static_cast<float>(texture->Width());
    }
    ImageDisabler->object().SetActive(true);
    SetActive(videoImage, picture.isVideo);
    hasPicture = true;
}

void NewsItem::DoButton() {
    if (ButtonAction) ButtonAction();
}

void NewsItem::DoButton2() {
    if (Button2Action) Button2Action();
}

void NewsItem::DoClanInfoButton() {
    GameMaster* master = GameMaster::instance(engine());
    PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    if (!menu) return;
    if (!clanId.empty()) {
        Platform::Engine& eng = engine();
        std::make_shared<ClanInfoWebRequest>(eng)->Send(
            clanId,
            [&eng](const SharedDataDefinitions::ClanInfoPayload& info) {
                GameMaster* m = GameMaster::instance(eng);
                PlayerModelCoordinator* c = m ? m->pmc.get() : nullptr;
                MainMenuUI* mm = c ? c->mainMenu.get() : nullptr;
                if (mm && mm->clanScreen) mm->clanScreen->ShowClanInfo(info);
            },
            0);
        menu->ScrollToClanPage();
    } else if (!senderId.empty()) {
        Platform::Ref<NewsItem> self(*this);
        std::make_shared<PublicProfileWebRequest>(engine())->Send(senderId, [self](const SharedDataDefinitions::PlayerProfile& profile) {
            if (NewsItem* row = self.get()) row->OpenProfile(profile);
        });
    }
}

void NewsItem::OpenProfile(const SharedDataDefinitions::PlayerProfile& profile) {
    GameMaster* master = GameMaster::instance(engine());
    PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    if (menu && menu->playerProfileUI) menu->playerProfileUI->Show(profile);
}

}  // namespace Quarrystone::Drovn::Game

#pragma once
// The one registry of shared interface art: card pictures and their materials, chest widget
// templates, clan emblem parts, country flags, emote sets, currency package pictures, rarity
// colours and materials and single icons. Screens read the lists through the class-wide instance
// and use the operations where a choice is made (which card picture, which chest template, which
// emblem parts, which emote set).
//
// Sprites and materials are names the painter draws by (the placeholder art's paths: "icons/gold",
// "cards/<name>/<cost>", "frames/<name>"); a sprite's own name is the last part of its path.
// Indexes come from records and rules: outside its list an index gives the placeholder sprite (or
// template) and a warning, never a read past the end.
//
// What the operations read of the controller, the player model and the rules comes through
// SpriteRules, which the application installs (SetRules); without it card art does nothing, as
// without a controller.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_types.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/sprite_rules.h"

namespace Quarrystone::Drovn::Game {

class SpriteManager : public Platform::Component {
public:
    using Sprite = std::string;
    using Material = std::string;
    using Color = Platform::Color;

    // What an index outside its list gives.
    static constexpr std::string_view PlaceholderSprite = "icons/missing";
    static constexpr std::string_view GrayscaleMaterial = Platform::UiMaterials::Grayscale;
    // The card type of universal cards and the chest whose template is chosen by prestige tier.
    static constexpr std::string_view PrestigeChestName = "Prestige";

    static SpriteManager* instance(Platform::Engine& engine);
    static void SetRules(Platform::Engine& engine, std::shared_ptr<const SpriteRules> rules);
    static const SpriteRules* Rules(Platform::Engine& engine);
    // The class-wide code of the active emote set (empty at first).
    static const std::string& CurrentEmoteSet(Platform::Engine& engine);

    struct CardMaterial {
        int32_t cardId = 0;
        Material cardMaterial;   // empty: none
    };

    // ----- card art -----
    std::vector<Sprite> cardSprites;   // by card id
    std::vector<CardMaterial> cardMaterials;
    Platform::Prefab cardOfTheDayBorderPrefab;   // its root carries a CardOfTheDayBorder
    int32_t debugCardOfDay = -1;                 // a card id that always gets the frame (-1: none)
    Sprite universalCardBG, universalCardFrame;
    std::vector<Color> cardRarityColor, cardHighlightColor;   // by rarity
    std::vector<Sprite> cardRarityBorder;
    std::vector<Material> cardRarityMaterial;
    std::vector<Sprite> raritySprites;
    Material heroicUlmogBorderMaterial;
    Sprite universalCommon, universalUncommon, universalRare, universalUlmog, universalHeroic;
    Material grayscaleMat{GrayscaleMaterial};

    // ----- chests -----
    std::vector<Platform::Prefab> chestPrefabs;          // by the chest rule's template index
    std::vector<Platform::Prefab> prestigeChestPrefabs;  // by prestige tier

    // ----- kingdom and progress -----
    std::vector<Sprite> kingdomBanners, kingdomBenefitIcons;   // by kingdom id
    std::vector<Sprite> tierIcons, rankIcons, runeIcons;
    std::vector<Color> runeRankColors;

    // ----- store -----
    std::vector<Sprite> goldPackageSprites, gemPackageSprites;
    Sprite goldCardSprite, gemCardSprite, dustCardSprite, goldIcon, gemIcon, cardIcon, chestIcon, checkIcon, dustIcon,
        runeIcon, repairIcon, starIcon;

    // ----- clan emblems -----
    std::vector<Sprite> clanIcons, clanBorders, clanMasks, clanBackgrounds, clanSearchBackgrounds;
    std::vector<Color> clanBorderColors;   // like clanBorders
    Material clanBorderMaterial;

    // ----- other lists and icons -----
    std::vector<Sprite> buttonSprites, leaderboardSprites;
    std::vector<Sprite> countryFlags;     // each sprite's name is a country code
    std::vector<Sprite> challengeIcons;   // basic, expert, other
    std::vector<Color> challengesLightColors, challengesDarkColors, challengesDarkestColors;
    Sprite normalUpgradeArrow, upgradeUpgradeArrow, newCardUpgradeArrow, normalUpgradeBG, upgradeUpgradeBG,
        newCardUpgradeBG, goldFooterButton, selectionFooterButton, GPGSSprite;
    Color XPBarNormal{}, XPBarUpgrade{}, XPBarNewCard{};

    // ----- emote sets -----
    std::vector<Sprite> emotes, emotes_hw, emotes_vd, emotes_sm, emotes_sh;   // by emote number

    // The list of the current set: "HW", "VD", "SM", "SH" (exactly, case-sensitive), else `emotes`.
    const std::vector<Sprite>& currentEmotes() const;
    void SetCurrentEmoteSet(std::string_view emoteSet);

    const Sprite& GetButtonSprite(int32_t id) const;
    // "CHALLENGE_BASIC" the first, "CHALLENGE_EXPERT" the second, anything else the third.
    const Sprite& GetChallengeIcon(std::string_view id) const;
    // The first flag whose name is the code exactly; empty (no sprite) when none is.
    Sprite GetFlag(std::string_view countryCode) const;
    // The entry imageId − 1 when imageId is 1 to the list's length, else the package's own entry
    // (Package1 the first … Package5 the fifth, any other the sixth).
    const Sprite& GetGemPackageSprite(int32_t gemId, int32_t imageId) const;
    template <class GemId>
        requires std::is_enum_v<GemId>
    const Sprite& GetGemPackageSprite(GemId gemId, int32_t imageId) const {
        return GetGemPackageSprite(static_cast<int32_t>(gemId), imageId);
    }

    // A clan's emblem: its Border, Background and Icon indexes, or 0, 0, 0 without a clan.
    template <class Clan>
    void SetClanArt(const Clan* clan, Platform::Image* border, Platform::Image* background, Platform::Image* icon) {
        if (clan) SetClanArt(clan->Border, clan->Background, clan->Icon, border, background, icon);
        else SetClanArt(0, 0, 0, border, background, icon);
    }
    // Indexes clamped into their lists; the border's colour and (from index 1) material; the mask
    // image on the background's parent ("Clan Art Missing Mask Image" when it has none).
    void SetClanArt(int32_t borderIdx, int32_t backgroundIdx, int32_t iconIdx, Platform::Image* border,
                    Platform::Image* background, Platform::Image* icon);

    // The card's picture, material and frames. The short forms decide the card-of-the-day flag:
    // the player model has a card of the day, it is this card and displayLevel (the local player's
    // by default) reaches the battle rules' least level for it.
    void SetCardArt(int32_t cardId, Platform::Image* cardArt) { SetCardArt(cardId, cardArt, nullptr, nullptr); }
    void SetCardArt(int32_t cardId, Platform::Image* cardArt, Platform::Image* border, Platform::Image* ulmogBorder);
    void SetCardArt(int32_t cardId, Platform::Image* cardArt, Platform::Image* border, Platform::Image* ulmogBorder,
                    int32_t displayLevel);
    void SetCardArt(int32_t cardId, Platform::Image* cardArt, bool isCardOfTheDay) {
        SetCardArt(cardId, cardArt, nullptr, nullptr, isCardOfTheDay);
    }
    void SetCardArt(int32_t cardId, Platform::Image* cardArt, Platform::Image* border, Platform::Image* ulmogBorder,
                    bool isCardOfTheDay);
    // Makes the card's art ready before it is first shown (the picture its sprite names is made
    // now, not in the frame that first draws it): for the cards a battle can show.
    void PrepareCardArt(int32_t cardId);
    // Takes off the card-of-the-day frames an earlier SetCardArt put around the art (they go at the
    // end of the frame, as every destroy), for a card widget shown again with other art.
    void RemoveCardFrames(Platform::Image& cardArt);

    // A copy of the chest's template in the old widget's place (its parent, pose and sibling
    // index); the old widget's object is destroyed. `rarity` is a chest id of the meta rules (below
    // 1: template 0, no rule); a chest without a rule takes template 1; the chest named "Prestige"
    // takes the template of its prestige tier. Null (the old widget kept) when the copy has no
    // ChestUI.
    ChestUI* ReplaceChestUI(int32_t rarity, int32_t prestigeTier, ChestUI& oldChestUI);

    // The entry at `index`, or the placeholder and a warning naming the list.
    const Sprite& SpriteAt(const std::vector<Sprite>& list, int64_t index, std::string_view listName) const;

protected:
    void OnCreate() override;

private:
    Color ColorAt(const std::vector<Color>& list, int64_t index, std::string_view listName) const;
    const Platform::Prefab& PrefabAt(const std::vector<Platform::Prefab>& list, int64_t index,
                                     std::string_view listName) const;
    void Warn(std::string_view listName, int64_t index, size_t count) const;
};

// The registry's numbers: how many placeholder entries each list gets.
struct SpriteArtLayout {
    int cards = 64;
    // The name each card's face shows, by card id ("Card" and the id past its end); the list of
    // faces is as long as the longer of the two.
    std::vector<std::string> cardNames;
    int rarities = 5;
    int chests = 8;
    int prestigeTiers = 4;
    int kingdoms = 12;
    int tiers = 20;
    int ranks = 10;
    int runes = 16;
    int packages = 6;
    int clanParts = 8;
    int buttons = 8;
    int leaderboards = 4;
    int emotes = 8;
    glm::vec2 chestSize{128, 128};
    // Common, uncommon, rare, heroic, ulmog; a highlight is its rarity's colour this far to white.
    std::vector<Platform::Color> rarityColors{
        {0.8f, 0.8f, 0.8f, 1}, {0.3f, 0.8f, 0.35f, 1}, {0.3f, 0.5f, 0.95f, 1}, {0.7f, 0.35f, 0.9f, 1}, {0.95f, 0.65f, 0.15f, 1}};
    float highlightToWhite = 0.5f;
    // A rune rank's colour: red and blue step with the rank (of ten), green stays.
    Platform::Color runeRankBase{0.4f, 0.5f, 0.9f, 1};
    float runeRankRedStep = 0.06f, runeRankBlueStep = -0.05f;
    // Basic, expert, other.
    std::vector<Platform::Color> challengesLight{{0.6f, 0.85f, 1, 1}, {1, 0.75f, 0.6f, 1}, {0.85f, 0.85f, 0.85f, 1}};
    std::vector<Platform::Color> challengesDark{{0.2f, 0.45f, 0.7f, 1}, {0.7f, 0.3f, 0.2f, 1}, {0.45f, 0.45f, 0.45f, 1}};
    std::vector<Platform::Color> challengesDarkest{{0.1f, 0.2f, 0.35f, 1}, {0.35f, 0.12f, 0.08f, 1}, {0.2f, 0.2f, 0.2f, 1}};
    Platform::Color xpBarNormal{0.3f, 0.6f, 0.95f, 1}, xpBarUpgrade{0.3f, 0.85f, 0.35f, 1}, xpBarNewCard{0.95f, 0.75f, 0.2f, 1};
    std::vector<std::string> countryCodes{"US", "GB", "DE", "FR", "ES", "IT", "NL", "SE", "PL", "BR",
                                          "CA", "AU", "JP", "KR", "CN", "RU", "TR", "MX", "IN", "ZA"};
};

// The registry under `root` with every list filled from the placeholder art.
SpriteManager& BuildSpriteManager(Platform::GameObject& root, const SpriteArtLayout& layout = {});
// The frame a card of the day gets: the placeholder frame stretched over the card's parent.
Platform::Prefab CardOfTheDayBorderTemplate();
// A chest widget in placeholder art: its closed and open pictures over each other.
Platform::Prefab PlaceholderChestTemplate(std::string name, glm::vec2 size = SpriteArtLayout{}.chestSize);

}  // namespace Quarrystone::Drovn::Game

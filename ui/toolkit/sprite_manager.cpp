#include "ui/toolkit/sprite_manager.h"

#include <algorithm>
#include <functional>

#include "platform/assets/assets.h"
#include "platform/ui/rect_transform.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

namespace {

// This state belongs to the engine, not to the component. The static functions therefore work
// while no SpriteManager exists, and one created later finds the emote set and rules already in
// place.
struct SpriteManagerState {
    Platform::Ref<SpriteManager> instance;
    std::string currentEmoteSet;
    std::shared_ptr<const SpriteRules> rules;
};

SpriteManagerState& SpriteState(Platform::Engine& engine) { return engine.Statics<SpriteManagerState>(); }

// A static string, so that SpriteAt can return a reference to it that stays valid after the call.
const std::string& Placeholder() {
    static const std::string placeholder(SpriteManager::PlaceholderSprite);
    return placeholder;
}

// Every active CardOfTheDayBorder at or below `object`.
void CollectBorders(Platform::GameObject& object, std::vector<Platform::Ref<Platform::GameObject>>& found) {
    // An inactive object ends the walk for its whole branch. A border that is found does not: its
    // children are still searched.
    if (!object.ActiveInHierarchy()) return;
    if (CardOfTheDayBorder* border = object.Find<CardOfTheDayBorder>(); border && border->Enabled())
        found.emplace_back(object);
    Platform::Transform& t = object.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) CollectBorders(t.Child(i).object(), found);
}

}  // namespace

SpriteManager* SpriteManager::instance(Platform::Engine& engine) { return SpriteState(engine).instance.get(); }

void SpriteManager::SetRules(Platform::Engine& engine, std::shared_ptr<const SpriteRules> rules) {
    SpriteState(engine).rules = std::move(rules);
}

const SpriteRules* SpriteManager::Rules(Platform::Engine& engine) { return SpriteState(engine).rules.get(); }

const std::string& SpriteManager::CurrentEmoteSet(Platform::Engine& engine) { return SpriteState(engine).currentEmoteSet; }

// The manager created last is the one instance() returns.
void SpriteManager::OnCreate() { SpriteState(engine()).instance = Platform::Ref<SpriteManager>(*this); }

// ----- lookups -----

void SpriteManager::Warn(std::string_view listName, int64_t index, size_t count) const {
    engine().log().Warning("SpriteManager: index " + std::to_string(index) + " is outside " + std::string(listName) +
                           " (" + std::to_string(count) + " entries)");
}

const SpriteManager::Sprite& SpriteManager::SpriteAt(const std::vector<Sprite>& list, int64_t index,
                                                     std::string_view listName) const {
    // The sign is tested before the cast, since -1 as an unsigned number would be huge. The
    // reference points into the list and holds only until the list is changed.
    if (index >= 0 && static_cast<uint64_t>(index) < list.size()) return list[static_cast<size_t>(index)];
    Warn(listName, index, list.size());
    return Placeholder();
}

SpriteManager::Color SpriteManager::ColorAt(const std::vector<Color>& list, int64_t index,
                                            std::string_view listName) const {
    if (index >= 0 && static_cast<uint64_t>(index) < list.size()) return list[static_cast<size_t>(index)];
    Warn(listName, index, list.size());
    return Platform::Colors::White;
}

const Platform::Prefab& SpriteManager::PrefabAt(const std::vector<Platform::Prefab>& list, int64_t index,
                                                std::string_view listName) const {
    // An empty prefab within the list counts as missing too, so the warning can name an index
    // smaller than the count.
    if (index >= 0 && static_cast<uint64_t>(index) < list.size() && list[static_cast<size_t>(index)])
        return list[static_cast<size_t>(index)];
    Warn(listName, index, list.size());
    // Built at the first failed lookup and shared by later ones.
    static const Platform::Prefab placeholder = PlaceholderChestTemplate("PlaceholderChest");
    return placeholder;
}

// A set name that matches none of the codes gives the plain `emotes`.
const std::vector<SpriteManager::Sprite>& SpriteManager::currentEmotes() const {
    const std::string& set = CurrentEmoteSet(engine());
    if (set == "HW") return emotes_hw;
    if (set == "VD") return emotes_vd;
    if (set == "SM") return emotes_sm;
    if (set == "SH") return emotes_sh;
    return emotes;
}

void SpriteManager::SetCurrentEmoteSet(std::string_view emoteSet) { SpriteState(engine()).currentEmoteSet = emoteSet; }

const SpriteManager::Sprite& SpriteManager::GetButtonSprite(int32_t id) const {
    return SpriteAt(buttonSprites, id, "buttonSprites");
}

const SpriteManager::Sprite& SpriteManager::GetChallengeIcon(std::string_view id) const {
    // The numbers follow the order in which BuildSpriteManager lists the icons: basic, expert,
    // other. An unknown id therefore gets the third icon and no warning.
    const int index = id == "CHALLENGE_BASIC" ? 0 : id == "CHALLENGE_EXPERT" ? 1 : 2;
    return SpriteAt(challengeIcons, index, "challengeIcons");
}

// Compares the part of the sprite path after its last slash, so "icons/US" matches "US"; case
// matters. No match gives an empty sprite without a warning, unlike the lookups by index.
SpriteManager::Sprite SpriteManager::GetFlag(std::string_view countryCode) const {
    for (const Sprite& flag : countryFlags) {
        const size_t slash = flag.rfind('/');
        const std::string_view name = slash == std::string::npos ? std::string_view(flag) : std::string_view(flag).substr(slash + 1);
        if (name == countryCode) return flag;
    }
    return {};
}

const SpriteManager::Sprite& SpriteManager::GetGemPackageSprite(int32_t gemId, int32_t imageId) const {
    // `imageId` counts from 1 and wins when it is in range: 3 gives entry 2. With 0, or a number
    // past the list, `gemId` decides instead: 2 gives entry 2, and 7 gives entry 5.
    if (imageId >= 1 && static_cast<uint64_t>(imageId) <= gemPackageSprites.size())
        return gemPackageSprites[static_cast<size_t>(imageId - 1)];
    // Package1 .. Package5 are 0 .. 4; any other is the sixth picture.
    const int index = gemId >= 0 && gemId <= 4 ? gemId : 5;
    return SpriteAt(gemPackageSprites, index, "gemPackageSprites");
}

// ----- clan emblems -----

void SpriteManager::SetClanArt(int32_t borderIdx, int32_t backgroundIdx, int32_t iconIdx, Platform::Image* border,
                               Platform::Image* background, Platform::Image* icon) {
    // Negative to the first entry, too large to the last (an empty list gives the placeholder).
    const auto clamp = [](int32_t index, const auto& list) -> int64_t {
        // With five entries, -3 becomes 0 and 9 becomes 4. The empty list is handled first because
        // std::clamp must not get an upper bound of -1 below its lower bound of 0; the 0 returned
        // then makes SpriteAt fall back.
        return list.empty() ? 0 : std::clamp<int64_t>(index, 0, static_cast<int64_t>(list.size()) - 1);
    };
    // Clamped to the length of `clanBorders` alone, yet also used for the border colours and the
    // masks. Those lists need to be as long as `clanBorders`, or the last borders get white and
    // the placeholder.
    const int64_t b = clamp(borderIdx, clanBorders);
    if (border) {
        border->sprite = SpriteAt(clanBorders, b, "clanBorders");
        border->color = ColorAt(clanBorderColors, b, "clanBorderColors");
        // Border 0 is drawn without a material; those from 1 up share one.
        border->material = b < 1 ? std::string() : clanBorderMaterial;
    }
    if (icon) icon->sprite = SpriteAt(clanIcons, clamp(iconIdx, clanIcons), "clanIcons");
    if (background) {
        background->sprite = SpriteAt(clanBackgrounds, clamp(backgroundIdx, clanBackgrounds), "clanBackgrounds");
        // The mask is the Image on the background's parent object. Its sprite follows the border's
        // index, not the background's, and it is set even when no border image is passed.
        Platform::GameObject* parent = background->object().parent();
        if (Platform::Image* mask = parent ? parent->Find<Platform::Image>() : nullptr)
            mask->sprite = SpriteAt(clanMasks, b, "clanMasks");
        else
            engine().log().Warning("Clan Art Missing Mask Image");
    }
}

// ----- card art -----

void SpriteManager::SetCardArt(int32_t cardId, Platform::Image* cardArt, Platform::Image* border,
                               Platform::Image* ulmogBorder) {
    // The overloads form a chain: this one looks up the player's level, the next turns the level
    // into a yes or no for the card of the day, and the last sets the images.
    const SpriteRules* rules = Rules(engine());
    SetCardArt(cardId, cardArt, border, ulmogBorder, rules ? rules->PlayerDisplayLevel() : 0);
}

// The type of the last argument picks the overload: an int32_t is a display level, a bool is the
// finished answer. Passing 1 where true is meant would be read as level 1.
void SpriteManager::SetCardArt(int32_t cardId, Platform::Image* cardArt, Platform::Image* border,
                               Platform::Image* ulmogBorder, int32_t displayLevel) {
    const SpriteRules* rules = Rules(engine());
    bool isCardOfTheDay = false;
    if (rules) {
        const std::optional<int32_t> cardOfTheDay = rules->CardOfTheDay();
        // The optional is tested before it is read, as there may be no card of the day. With a
        // minimum level of 5, level 4 gives false and level 5 gives true.
        isCardOfTheDay = cardOfTheDay && *cardOfTheDay == cardId &&
                         displayLevel >= rules->CardOfTheDayMinPlayerDisplayLevel();
    }
    SetCardArt(cardId, cardArt, border, ulmogBorder, isCardOfTheDay);
}

void SpriteManager::SetCardArt(int32_t cardId, Platform::Image* cardArt, Platform::Image* border,
                               Platform::Image* ulmogBorder, bool isCardOfTheDay) {
    const SpriteRules* rules = Rules(engine());
    // Returns before anything is touched, so the images keep what they showed, an earlier frame
    // included.
    if (!cardArt || !rules || !rules->HasBattleRules()) return;
    // An unknown rarity becomes -1, which lies outside every list, so the colour lookup below
    // warns and gives white.
    const int64_t rarity = rules->CardRarity(cardId).value_or(-1);

    // Comes before the branch for universal cards, so that a reused widget loses its old frame in
    // both cases. It must also come before a new frame is made, or the new one would be collected
    // and destroyed with the old.
    RemoveCardFrames(*cardArt);
    // The same choice of holder as in RemoveCardFrames. The two must agree, or a frame added here
    // would not be found the next time.
    Platform::GameObject& holder = cardArt->object().parent() ? *cardArt->object().parent() : cardArt->object();

    if (rules->IsUniversalCard(cardId)) {
        if (border) border->SetEnabled(false);
        cardArt->sprite = universalCardBG;
        if (ulmogBorder) {
            ulmogBorder->sprite = universalCardFrame;
            ulmogBorder->object().SetActive(true);
            ulmogBorder->color = ColorAt(cardRarityColor, rarity, "cardRarityColor");
            // Checked here and not through SpriteAt, because the fallback must be no material at
            // all and not the placeholder sprite's name.
            if (rarity >= 0 && static_cast<uint64_t>(rarity) < cardRarityMaterial.size()) {
                ulmogBorder->material = cardRarityMaterial[static_cast<size_t>(rarity)];
            } else {
                Warn("cardRarityMaterial", rarity, cardRarityMaterial.size());
                ulmogBorder->material.clear();
            }
        }
        return;   // no card-of-the-day frame for universal cards
    }

    // Undoes the tint and material that a universal card leaves on this image, for a widget that
    // now shows an ordinary card.
    if (ulmogBorder) {
        ulmogBorder->color = Platform::Colors::White;
        ulmogBorder->material.clear();
    }
    cardArt->sprite = SpriteAt(cardSprites, cardId, "cardSprites");
    // The first entry for the card with a material name wins; entries with an empty name are
    // passed over.
    const auto material = std::find_if(cardMaterials.begin(), cardMaterials.end(), [&](const CardMaterial& m) {
        return m.cardId == cardId && !m.cardMaterial.empty();
    });
    // Assigned in place: a widget shown again keeps its string's room and takes nothing from the heap.
    if (material != cardMaterials.end()) cardArt->material = material->cardMaterial;
    else cardArt->material.clear();
    // `debugCardOfDay` gives its card the frame whatever the rules say. Without a prefab no card
    // gets one.
    if ((cardId == debugCardOfDay || isCardOfTheDay) && cardOfTheDayBorderPrefab) {
        Platform::GameObject& frame = engine().Instantiate(cardOfTheDayBorderPrefab, &holder.transform());
        // Built without a parent, its local position is the anchored position it was built with:
        // that is where it goes in the card's rectangle.
        if (auto* rect = frame.Find<Platform::RectTransform>())
            rect->SetAnchoredPosition(glm::vec2(frame.transform().localPosition()));
    }
}

// Picks the sprite by the same test as SetCardArt; if the two differed, the wrong art would be
// loaded ahead. An id outside `cardSprites` loads the placeholder, with a warning.
void SpriteManager::PrepareCardArt(int32_t cardId) {
    const SpriteRules* rules = Rules(engine());
    if (!rules || !rules->HasBattleRules()) return;
    const Sprite& art = rules->IsUniversalCard(cardId) ? universalCardBG : SpriteAt(cardSprites, cardId, "cardSprites");
    if (!art.empty()) Platform::PlaceholderAssets::Of(engine()).Load(art);
}

void SpriteManager::RemoveCardFrames(Platform::Image& cardArt) {
    // The frames go at the end of the frame, as every destroy: the parent's and everything below
    // it. An image without a parent holds its frames itself. Most cards have none: the list then
    // takes nothing from the heap.
    Platform::GameObject& holder = cardArt.object().parent() ? *cardArt.object().parent() : cardArt.object();
    std::vector<Platform::Ref<Platform::GameObject>> frames;
    // Collects first and destroys afterwards, so the tree does not change while it is being
    // walked.
    CollectBorders(holder, frames);
    for (const auto& frame : frames) engine().Destroy(frame);
}

// ----- chests -----

ChestUI* SpriteManager::ReplaceChestUI(int32_t rarity, int32_t prestigeTier, ChestUI& oldChestUI) {
    // Makes the new chest under the old one's parent, gives it the old one's place and then
    // destroys the old. Callers must go on with the returned pointer. On null the old chest is
    // still there, untouched.
    const SpriteRules* rules = Rules(engine());
    std::optional<SpriteRules::ChestRule> rule;
    int64_t index = 0;
    // A rarity below 1 keeps index 0 and no rule, so no override is applied to the copy later.
    if (rarity >= 1) {
        // A chest id without a rule takes the second template, as a rule's index past the list does.
        rule = rules ? rules->ChestById(rarity) : std::nullopt;
        // With six templates, a rule's index 4 is used as it is, while 9 becomes 1.
        index = rule && rule->chestPrefabIndex < static_cast<int64_t>(chestPrefabs.size()) ? rule->chestPrefabIndex : 1;
    }
    const int32_t prestigeId = rules ? rules->ChestIdByName(PrestigeChestName) : 0;
    // For the prestige chest the tier picks the template, and the index worked out above is not
    // used.
    const Platform::Prefab& prefab = rarity == prestigeId ? PrefabAt(prestigeChestPrefabs, prestigeTier, "prestigeChestPrefabs")
                                                          : PrefabAt(chestPrefabs, index, "chestPrefabs");

    Platform::Transform& old = oldChestUI.transform();
    Platform::GameObject& copy = engine().Instantiate(prefab, old.parent(), true);
    // The copy's root is tried first, then the objects below it.
    ChestUI* chest = copy.Find<ChestUI>();
    if (!chest) chest = copy.FindInChildren<ChestUI>(true);
    if (!chest) {
        engine().log().Warning("SpriteManager: the chest template " + copy.name() + " has no ChestUI");
        // Removes the useless copy, which would otherwise stay on screen beside the old chest.
        engine().Destroy(copy);
        return nullptr;
    }
    if (rule && rules) chest->CheckForChestOverride(*rule, *rules);
    // The old chest is still alive here, and its transform must be read before it is destroyed.
    // The sibling index keeps the chest's place in the order of its parent's children.
    copy.transform().SetLocalPosition(old.localPosition());
    copy.transform().SetLocalRotation(old.localRotation());
    copy.transform().SetLocalScale(old.localScale());
    copy.transform().SetSiblingIndex(old.SiblingIndex());
    engine().Destroy(oldChestUI.object());
    return chest;
}

// ----- the placeholder art -----

namespace {

// Numbered("icons/rank", 3) gives icons/rank0, icons/rank1 and icons/rank2. A count of zero or
// less gives an empty list.
std::vector<std::string> Numbered(std::string_view prefix, int count) {
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) list.push_back(std::string(prefix) + std::to_string(i));
    return list;
}

std::string Icon(std::string_view name) { return "icons/" + std::string(name); }

}  // namespace

// The CardOfTheDayBorder component is what CollectBorders looks for: a frame without it would
// never be removed again. The frame takes no pointer hits, so it does not block the card it
// covers.
Platform::Prefab CardOfTheDayBorderTemplate() {
    return Toolkit::PrefabOf(Toolkit::Node("CardOfTheDayBorder")
                                 .Stretch()
                                 .Image()
                                 .Sprite("frames/cardOfTheDay")
                                 .Hits(false)
                                 .With<CardOfTheDayBorder>());
}

// The name also forms the sprite paths: "Chest2" shows icons/Chest2Closed and icons/Chest2Open.
// The open picture starts inactive, so a new chest looks closed. Both images are bound to the
// ChestUI on the root, which ReplaceChestUI requires of a template.
Platform::Prefab PlaceholderChestTemplate(std::string name, glm::vec2 size) {
    using Toolkit::Node;
    return Toolkit::PrefabOf(
        Node(name).Size(size).With<ChestUI>().Children(
            Node("Closed").Stretch().Image().Sprite(Icon(name + "Closed")).Bind(&ChestUI::imageClosed),
            Node("Open").Stretch().Image().Sprite(Icon(name + "Open")).Active(false).Bind(&ChestUI::imageOpen)));
}

// Adds the component to `root` and fills its lists from the layout's counts. The position in a
// list is the id the lookups use, so the order in which entries are pushed matters.
SpriteManager& BuildSpriteManager(Platform::GameObject& root, const SpriteArtLayout& layout) {
    SpriteManager& m = root.Add<SpriteManager>();
    // The larger of the two counts wins, so no name is dropped. With 50 cards and 3 names, ids 0
    // to 2 use their names and the rest become Card3 to Card49.
    const int cards = std::max(layout.cards, static_cast<int>(layout.cardNames.size()));
    for (int id = 0; id < cards; ++id) {
        const auto i = static_cast<size_t>(id);
        std::string name = i < layout.cardNames.size() ? layout.cardNames[i] : "Card" + std::to_string(id);
        // A card named "Fire/Ice" becomes cards/Fire Ice/-1; the slash would otherwise add a level
        // to the path.
        std::replace(name.begin(), name.end(), '/', ' ');   // the path's separator
        m.cardSprites.push_back("cards/" + name + "/-1");
    }
    m.cardOfTheDayBorderPrefab = CardOfTheDayBorderTemplate();
    m.universalCardBG = "cards/Universal/-1";
    m.universalCardFrame = "frames/universal";
    const std::vector<Platform::Color>& rarity = layout.rarityColors;
    // The layout must supply at least one rarity colour: the last index here and the remainder
    // taken for the clan border colours both depend on it.
    const size_t lastRarity = rarity.size() - 1;
    for (int i = 0; i < layout.rarities; ++i) {
        // Rarities beyond the last colour repeat it: with four colours, rarities 4 and 5 use
        // colour 3.
        const Platform::Color c = rarity[std::min(static_cast<size_t>(i), lastRarity)];
        m.cardRarityColor.push_back(c);
        // Blends toward white: 0 keeps the rarity's colour, 1 gives pure white.
        m.cardHighlightColor.push_back(glm::mix(c, Platform::Colors::White, layout.highlightToWhite));
        m.cardRarityBorder.push_back("frames/rarity" + std::to_string(i));
        // An empty material per rarity keeps this list as long as the colours, so SetCardArt finds
        // an entry for a valid rarity and does not warn.
        m.cardRarityMaterial.push_back({});
        m.raritySprites.push_back(Icon("rarity" + std::to_string(i)));
    }
    m.universalCommon = Icon("universalCommon");
    m.universalUncommon = Icon("universalUncommon");
    m.universalRare = Icon("universalRare");
    m.universalUlmog = Icon("universalUlmog");
    m.universalHeroic = Icon("universalHeroic");

    // A template's position here is the number that a chest rule's `chestPrefabIndex` refers to.
    for (int i = 0; i < layout.chests; ++i) m.chestPrefabs.push_back(PlaceholderChestTemplate("Chest" + std::to_string(i), layout.chestSize));
    for (int i = 0; i < layout.prestigeTiers; ++i)
        m.prestigeChestPrefabs.push_back(PlaceholderChestTemplate("PrestigeChest" + std::to_string(i), layout.chestSize));

    m.kingdomBanners = Numbered("icons/kingdomBanner", layout.kingdoms);
    m.kingdomBenefitIcons = Numbered("icons/kingdomBenefit", layout.kingdoms);
    m.tierIcons = Numbered("icons/tier", layout.tiers);
    m.rankIcons = Numbered("icons/rank", layout.ranks);
    m.runeIcons = Numbered("icons/rune", layout.runes);
    for (int i = 0; i < layout.ranks; ++i) {
        // The shade starts over every ten ranks: rank 13 has step 3, the same colour as rank 3.
        // Red and blue move with the step, while green and alpha stay at the base.
        const float step = static_cast<float>(i % 10);
        Platform::Color c = layout.runeRankBase;
        c.r += layout.runeRankRedStep * step;
        c.b += layout.runeRankBlueStep * step;
        m.runeRankColors.push_back(c);
    }

    m.goldPackageSprites = Numbered("icons/goldPackage", layout.packages);
    m.gemPackageSprites = Numbered("icons/gemPackage", layout.packages);
    m.goldCardSprite = "cards/Gold/-1";
    m.gemCardSprite = "cards/Gems/-1";
    m.dustCardSprite = "cards/Dust/-1";
    m.goldIcon = Icon("goldIcon");
    m.gemIcon = Icon("gemIcon");
    m.cardIcon = Icon("cardIcon");
    m.chestIcon = Icon("chestIcon");
    m.checkIcon = Icon("checkIcon");
    m.dustIcon = Icon("dustIcon");
    m.runeIcon = Icon("runeIcon");
    m.repairIcon = Icon("repairIcon");
    m.starIcon = Icon("starIcon");

    // The clan lists share one count, so that a border index clamped by SetClanArt is also valid
    // for the masks and the border colours.
    m.clanIcons = Numbered("icons/clanIcon", layout.clanParts);
    m.clanBorders = Numbered("frames/clanBorder", layout.clanParts);
    m.clanMasks = Numbered("icons/clanMask", layout.clanParts);
    m.clanBackgrounds = Numbered("icons/clanBackground", layout.clanParts);
    m.clanSearchBackgrounds = Numbered("icons/clanSearchBackground", layout.clanParts);
    // Colours wrap round here instead of repeating the last: with five colours, clan border 7
    // takes colour 2.
    for (int i = 0; i < layout.clanParts; ++i) m.clanBorderColors.push_back(rarity[static_cast<size_t>(i) % rarity.size()]);

    m.buttonSprites = Numbered("icons/button", layout.buttons);
    m.leaderboardSprites = Numbered("icons/leaderboard", layout.leaderboards);
    // The path ends in the bare country code, which is the part GetFlag compares.
    for (const std::string& code : layout.countryCodes) m.countryFlags.push_back(Icon(code));
    m.challengeIcons = {Icon("challengeBasic"), Icon("challengeExpert"), Icon("challengeOther")};
    m.challengesLightColors = layout.challengesLight;
    m.challengesDarkColors = layout.challengesDark;
    m.challengesDarkestColors = layout.challengesDarkest;
    m.normalUpgradeArrow = Icon("normalUpgradeArrow");
    m.upgradeUpgradeArrow = Icon("upgradeUpgradeArrow");
    m.newCardUpgradeArrow = Icon("newCardUpgradeArrow");
    m.normalUpgradeBG = Icon("normalUpgradeBG");
    m.upgradeUpgradeBG = Icon("upgradeUpgradeBG");
    m.newCardUpgradeBG = Icon("newCardUpgradeBG");
    m.goldFooterButton = Icon("goldFooterButton");
    m.selectionFooterButton = Icon("selectionFooterButton");
    m.GPGSSprite = Icon("GPGS");
    m.XPBarNormal = layout.xpBarNormal;
    m.XPBarUpgrade = layout.xpBarUpgrade;
    m.XPBarNewCard = layout.xpBarNewCard;

    // The sets have equal lengths, so an emote's index stays valid when the current set changes.
    m.emotes = Numbered("icons/emote", layout.emotes);
    m.emotes_hw = Numbered("icons/emoteHW", layout.emotes);
    m.emotes_vd = Numbered("icons/emoteVD", layout.emotes);
    m.emotes_sm = Numbered("icons/emoteSM", layout.emotes);
    m.emotes_sh = Numbered("icons/emoteSH", layout.emotes);
    return m;
}

}  // namespace Quarrystone::Drovn::Game

// The sprite manager's lookups and choices: emote sets, icons, flags and gem packages, clan
// emblems with their clamps, card art with its card-of-the-day frame, and chest templates.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/ui/rect_transform.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/tests/support/table_sprite_rules.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Platform::GameObject;
using Platform::Image;

// A clan record as the rules carry it: the emblem's three indexes.
struct Clan {
    int32_t Icon = 0, Background = 0, Border = 0;
};

// Every test gets a booted headless engine, a sprite manager built on it and a rules table. The
// table is shared with the manager, so a test changes what the manager sees by writing to rules.
class Sprites : public ::testing::Test {
protected:
    Sprites() {
        // Boot needs a scene to start in; an empty one will do, since the tests create their own
        // objects.
        eng.scenes().Register(0, "Menu", [](Platform::Scene&) {});
        eng.Boot(0);
        rules = std::make_shared<Testing::TableSpriteRules>();
        // The rules are set before the manager is built, and the instance is fetched only after
        // that, when there is one to find.
        SpriteManager::SetRules(engine(), rules);
        BuildSpriteManager(engine().CreateObject("SpriteManager"));
        sprites = SpriteManager::instance(engine());
    }
    Platform::Engine& engine() { return eng.engine(); }
    // Counts matching lines over the whole log of the test, whatever their level, so the expected
    // numbers add up from one call to the next.
    size_t Warnings(std::string_view part) {
        size_t n = 0;
        for (const auto& line : eng.logs().Lines())
            n += line.text.find(part) != std::string::npos;
        return n;
    }
    // A card widget: the picture and its two borders under one parent.
    struct CardFace {
        Platform::Ref<GameObject> root;
        Platform::Ref<Image> art, border, ulmog;
    };
    CardFace Face() {
        GameObject& root = engine().CreateObject("Card");
        Platform::RectOf(root);
        auto& art = root.AddChild("Art").Add<Image>();
        auto& border = root.AddChild("Border").Add<Image>();
        GameObject& ulmogObject = root.AddChild("Ulmog");
        auto& ulmog = ulmogObject.Add<Image>();
        // Starts inactive, so a test that finds it active knows SetCardArt switched it on.
        ulmogObject.SetActive(false);
        return {root, art, border, ulmog};
    }
    // Looks at the direct children of the card's root only: the frame is expected beside the
    // picture, not under it.
    size_t Frames(GameObject& root) {
        size_t n = 0;
        for (size_t i = 0; i < root.transform().ChildCount(); ++i)
            n += root.transform().Child(i).object().Find<CardOfTheDayBorder>() != nullptr;
        return n;
    }

    Platform::HeadlessEngine eng;
    std::shared_ptr<Testing::TableSpriteRules> rules;
    // Not owned: the manager is a component of an object that lives in the engine.
    SpriteManager* sprites = nullptr;
};

TEST_F(Sprites, EmoteSetsByTheirExactCode) {
    const struct {
        const char* code;
        // A pointer to member names the expected list, so the check below can compare addresses
        // and prove that the very list is returned, not an equal copy.
        const std::vector<std::string> SpriteManager::*list;
    } cases[] = {
        {"HW", &SpriteManager::emotes_hw}, {"VD", &SpriteManager::emotes_vd}, {"SM", &SpriteManager::emotes_sm},
        {"SH", &SpriteManager::emotes_sh}, {"hw", &SpriteManager::emotes},    {"", &SpriteManager::emotes},
        {"XMAS", &SpriteManager::emotes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        sprites->SetCurrentEmoteSet(c.code);
        // The code is remembered as given, even when it is unknown and the default list is used.
        EXPECT_EQ(SpriteManager::CurrentEmoteSet(engine()), c.code);
        EXPECT_EQ(&sprites->currentEmotes(), &(sprites->*c.list));
    }
    EXPECT_NE(sprites->emotes_hw, sprites->emotes);
}

TEST_F(Sprites, IconsFlagsAndGemPackages) {
    EXPECT_EQ(sprites->GetChallengeIcon("CHALLENGE_BASIC"), sprites->challengeIcons[0]);
    EXPECT_EQ(sprites->GetChallengeIcon("CHALLENGE_EXPERT"), sprites->challengeIcons[1]);
    // The codes are matched by case, so the lower-case form is an unknown code and gets the third
    // icon.
    EXPECT_EQ(sprites->GetChallengeIcon("challenge_basic"), sprites->challengeIcons[2]);
    EXPECT_EQ(sprites->GetFlag("DE"), "icons/DE");
    // A flag code that is not found gives an empty name, without a placeholder.
    EXPECT_EQ(sprites->GetFlag("de"), "");
    EXPECT_EQ(sprites->GetFlag("XX"), "");
    EXPECT_EQ(sprites->GetButtonSprite(3), sprites->buttonSprites[3]);

    // The enumerators count from 0, so Package3 has the value 2, which is its entry when the image
    // id chooses nothing.
    enum class GemId : int32_t { Package1, Package2, Package3, Package4, Package5, Package6 };
    const struct {
        GemId gem;
        // Image ids count from 1: id 2 takes entry 1 and id 6 entry 5. With 0, a negative id or
        // one past the list the package decides, as Package5 with -1 gives entry 4.
        int32_t imageId;
        size_t entry;
    } gems[] = {
        {GemId::Package3, 0, 2}, {GemId::Package1, 2, 1}, {GemId::Package6, 0, 5}, {GemId::Package5, -1, 4},
        {GemId::Package2, 6, 5},  // the last picture by its image id
        {GemId::Package2, 7, 1},  // past the list: by package
    };
    for (const auto& g : gems) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(g.gem) << " " << g.imageId);
        EXPECT_EQ(sprites->GetGemPackageSprite(g.gem, g.imageId), sprites->gemPackageSprites[g.entry]);
    }
}

TEST_F(Sprites, AnIndexOutsideItsListGivesThePlaceholderAndAWarning) {
    EXPECT_EQ(sprites->GetButtonSprite(99), SpriteManager::PlaceholderSprite);
    EXPECT_EQ(sprites->GetButtonSprite(-1), SpriteManager::PlaceholderSprite);
    EXPECT_EQ(Warnings("outside buttonSprites"), 2u);
    // With three pictures left, package value 5 has no entry, and image id 0 does not choose one
    // either.
    sprites->gemPackageSprites.resize(3);
    EXPECT_EQ(sprites->GetGemPackageSprite(5, 0), SpriteManager::PlaceholderSprite);
    EXPECT_EQ(Warnings("outside gemPackageSprites"), 1u);
}

TEST_F(Sprites, ClanArtClampsItsIndexesAndSetsTheMask) {
    GameObject& emblem = engine().CreateObject("Emblem");
    // The mask image sits on the background's parent. SetClanArt is not handed it and has to reach
    // it through the background.
    auto& mask = emblem.Add<Image>();
    auto& border = emblem.AddChild("Border").Add<Image>();
    auto& background = emblem.AddChild("Background").Add<Image>();
    auto& icon = emblem.AddChild("Icon").Add<Image>();
    // The last border index serves as the expected upper clamp for backgrounds and icons as well,
    // so this test needs the three lists to be equally long.
    const int32_t last = static_cast<int32_t>(sprites->clanBorders.size()) - 1;
    // Set to a real name so that the cases can tell a border given the material from one left
    // without it.
    sprites->clanBorderMaterial = "UI/ClanBorder";

    const struct {
        const char* name;
        std::optional<Clan> clan;
        size_t b, bg, i;
    } cases[] = {
        {"no clan", std::nullopt, 0, 0, 0},
        {"in range", Clan{.Icon = 2, .Background = 3, .Border = 4}, 4, 3, 2},
        {"too large", Clan{.Icon = 100, .Background = 100, .Border = 100}, size_t(last), size_t(last), size_t(last)},
        {"negative", Clan{.Icon = -4, .Background = -1, .Border = -7}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null clan is a valid argument and gives entry 0 of every list.
        sprites->SetClanArt(c.clan ? &*c.clan : nullptr, &border, &background, &icon);
        EXPECT_EQ(border.sprite, sprites->clanBorders[c.b]);
        EXPECT_EQ(border.color, sprites->clanBorderColors[c.b]);
        // Border 0 carries no material; from index 1 on the shared border material is used. The
        // cases run from 4 and last back to 0, so a material left over from the case before would
        // show here.
        EXPECT_EQ(border.material, c.b < 1 ? "" : "UI/ClanBorder");
        EXPECT_EQ(background.sprite, sprites->clanBackgrounds[c.bg]);
        EXPECT_EQ(icon.sprite, sprites->clanIcons[c.i]);
        // The mask goes with the border's index, not the background's: in the second case that is
        // 4, not 3.
        EXPECT_EQ(mask.sprite, sprites->clanMasks[c.b]);
    }
    EXPECT_EQ(Warnings("Clan Art Missing Mask Image"), 0u);

    GameObject& bare = engine().CreateObject("Bare");   // a background whose parent has no image
    auto& lone = bare.AddChild("Background").Add<Image>();
    // A missing mask image costs only the mask and one warning; the background is still set.
    sprites->SetClanArt(1, 1, 1, &border, &lone, &icon);
    EXPECT_EQ(lone.sprite, sprites->clanBackgrounds[1]);
    EXPECT_EQ(Warnings("Clan Art Missing Mask Image"), 1u);
}

TEST_F(Sprites, TheCardOfTheDayFrameFollowsTheLevelTheDebugCardAndOneFramePerCard) {
    // Card 7 is both the card of the day and, in the last case, the debug card. The level limit is
    // inclusive: 4 gives no frame, 5 gives one.
    rules->cards[7] = {.battleRarity = 2};
    rules->cardOfTheDay = 7;
    rules->minDisplayLevel = 5;
    const struct {
        const char* name;
        int32_t displayLevel;
        // -1 stands for no debug card. A matching debug card gets its frame even at level 1, under
        // the limit of 5.
        int32_t debugCard;
        size_t frames;
    } cases[] = {
        {"below the level", 4, -1, 0},
        {"at the level", 5, -1, 1},
        {"the debug card below the level", 1, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new widget for each case, so a frame from the case before cannot be counted.
        CardFace face = Face();
        sprites->debugCardOfDay = c.debugCard;
        sprites->SetCardArt(7, face.art.get(), face.border.get(), face.ulmog.get(), c.displayLevel);
        eng.Step(1);
        EXPECT_EQ(face.art->sprite, sprites->cardSprites[7]);
        EXPECT_EQ(Frames(*face.root), c.frames);
    }

    // Twice on the same picture in one frame: the first frame goes at the flush.
    sprites->debugCardOfDay = -1;
    // The calls below pass no level, so the one from the rules applies, and 9 is above the limit
    // of 5.
    rules->displayLevel = 9;
    CardFace face = Face();
    sprites->SetCardArt(7, face.art.get(), face.border.get(), face.ulmog.get());
    sprites->SetCardArt(7, face.art.get(), face.border.get(), face.ulmog.get());
    // Removed frames leave the hierarchy only when the frame ends, so counting before this step
    // could find both.
    eng.Step(1);
    EXPECT_EQ(Frames(*face.root), 1u);
    sprites->SetCardArt(8, face.art.get());   // another card on the widget: the frame goes
    eng.Step(1);
    EXPECT_EQ(Frames(*face.root), 0u);
}

TEST_F(Sprites, UniversalCardsTakeTheUniversalArtAndNoFrame) {
    rules->cards[20] = {.metaRarity = 3, .universal = true};
    // The universal card is also made the card of the day and shown at level 10, so the missing
    // frame comes from its being universal.
    rules->cardOfTheDay = 20;
    sprites->cardRarityMaterial[3] = "UI/Heroic";
    CardFace face = Face();
    sprites->SetCardArt(20, face.art.get(), face.border.get(), face.ulmog.get(), 10);
    eng.Step(1);
    EXPECT_EQ(face.art->sprite, sprites->universalCardBG);
    EXPECT_FALSE(face.border->Enabled());
    EXPECT_TRUE(face.ulmog->object().ActiveSelf());
    EXPECT_EQ(face.ulmog->sprite, sprites->universalCardFrame);
    // The meta rarity, 3 here, picks both the colour and the material of the ulmog border.
    EXPECT_EQ(face.ulmog->color, sprites->cardRarityColor[3]);
    EXPECT_EQ(face.ulmog->material, "UI/Heroic");
    EXPECT_EQ(Frames(*face.root), 0u);

    // A plain card on the same widgets: the ulmog border goes white without a material; the
    // disabled border is left as it is.
    sprites->cardMaterials = {{5, ""}, {5, "UI/Shiny"}, {5, "UI/Later"}};
    sprites->SetCardArt(5, face.art.get(), face.border.get(), face.ulmog.get(), 10);
    EXPECT_EQ(face.art->sprite, sprites->cardSprites[5]);
    EXPECT_EQ(face.art->material, "UI/Shiny");   // the first with a material
    EXPECT_EQ(face.ulmog->color, Platform::Colors::White);
    EXPECT_EQ(face.ulmog->material, "");
    EXPECT_FALSE(face.border->Enabled());
}

TEST_F(Sprites, CardArtNeedsThePictureAndTheBattleRules) {
    CardFace face = Face();
    // A marker value: as long as it stays, SetCardArt returned without touching the picture.
    face.art->sprite = "before";
    // A null picture is accepted and nothing is drawn.
    sprites->SetCardArt(3, nullptr);
    rules->battleRules = false;
    sprites->SetCardArt(3, face.art.get());
    EXPECT_EQ(face.art->sprite, "before");
    SpriteManager::SetRules(engine(), nullptr);   // no controller at all
    sprites->SetCardArt(3, face.art.get(), true);
    EXPECT_EQ(face.art->sprite, "before");

    SpriteManager::SetRules(engine(), rules);
    rules->battleRules = true;
    sprites->SetCardArt(1000, face.art.get());   // a card id past the pictures
    // An unknown id does not leave the old picture in place, as missing rules do; it is replaced
    // by the placeholder.
    EXPECT_EQ(face.art->sprite, SpriteManager::PlaceholderSprite);
    EXPECT_EQ(Warnings("outside cardSprites"), 1u);
}

TEST_F(Sprites, ChestTemplatesByRuleWithTheirFallBacks) {
    // The key is the rarity passed to ReplaceChestUI, and chestPrefabIndex is the template it
    // leads to: 11 gives Chest3. Index 50 is past the list on purpose.
    rules->chests[11] = {.chestId = 11, .chestPrefabIndex = 3};
    rules->chests[12] = {.chestId = 12, .chestPrefabIndex = 50};
    rules->chests[13] = {.chestId = 13, .chestPrefabIndex = 2, .openImageOverrideUrl = "https://cdn.test/open.png",
                         .closeImageOverrideUrl = "https://cdn.test/missing.png"};
    // Only the open picture is in the cache, so one chest shows both outcomes: the override used
    // and the template's own picture kept.
    rules->cachedImages["https://cdn.test/open.png"] = "downloaded/open";
    GameObject& shelf = engine().CreateObject("Shelf");
    Platform::RectOf(shelf);

    const struct {
        const char* name;
        int32_t rarity, prestigeTier;
        // Says which rarity is the prestige chest. Without a Prestige entry the lookup gives 0, so
        // rarity 0 counts as prestige; the first case names 99 to keep 0 an ordinary rarity.
        std::map<std::string, int32_t> names;
        const char* chosen;
    } cases[] = {
        {"below 1: template 0", 0, 0, {{"Prestige", 99}}, "Chest0"},
        {"by the rule's index", 11, 0, {}, "Chest3"},
        {"an index past the list: template 1", 12, 0, {}, "Chest1"},
        {"no rule: template 1", 40, 0, {}, "Chest1"},
        {"no chest named Prestige: rarity 0 is prestige", 0, 2, {}, "PrestigeChest2"},
        {"the Prestige chest", 14, 1, {{"Prestige", 14}}, "PrestigeChest1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rules->chestNames = c.names;
        // A neighbour on each side puts the old chest between others, so a copy simply added at
        // the end would have the wrong sibling index.
        shelf.AddChild("Before");
        GameObject& old = engine().Instantiate(sprites->chestPrefabs[0], &shelf.transform());
        shelf.AddChild("After");
        // Position and scale differ from the defaults, so the checks below show that they were
        // carried over.
        old.transform().SetLocalPosition({4, 5, 0});
        old.transform().SetLocalScale({2, 2, 1});
        // Read before the call, because the old chest is given up by it.
        const size_t sibling = old.transform().SiblingIndex();
        ChestUI* copy = sprites->ReplaceChestUI(c.rarity, c.prestigeTier, *old.Find<ChestUI>());
        ASSERT_NE(copy, nullptr);
        // The copy bears its template's plain name, which is how the test knows which one was
        // chosen.
        EXPECT_EQ(copy->object().name(), c.chosen);
        EXPECT_EQ(copy->transform().parent(), &shelf.transform());
        EXPECT_EQ(copy->transform().SiblingIndex(), sibling);
        EXPECT_EQ(copy->transform().localPosition(), glm::vec3(4, 5, 0));
        EXPECT_EQ(copy->transform().localScale(), glm::vec3(2, 2, 1));
        // The old chest is marked destroyed at once, while its object can still be asked until the
        // step below ends the frame.
        EXPECT_TRUE(old.IsDestroyed());
        eng.Step(1);
    }

    GameObject& old = engine().Instantiate(sprites->chestPrefabs[0], &shelf.transform());
    ChestUI* overridden = sprites->ReplaceChestUI(13, 0, *old.Find<ChestUI>());
    EXPECT_EQ(overridden->imageOpen->sprite, "downloaded/open");
    EXPECT_EQ(overridden->imageClosed->sprite, "icons/Chest2Closed");   // not in the cache: kept
}

TEST_F(Sprites, AChestIndexOutsideTheTemplatesGivesThePlaceholderChest) {
    rules->chests[11] = {.chestId = 11, .chestPrefabIndex = -2};
    // With one template left, neither -2 nor the usual fall-back, template 1, is in the list, so
    // only the placeholder remains.
    sprites->chestPrefabs.resize(1);
    GameObject& old = engine().Instantiate(sprites->chestPrefabs[0]);
    ChestUI* copy = sprites->ReplaceChestUI(11, 0, *old.Find<ChestUI>());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->object().name(), "PlaceholderChest");
    GameObject& again = engine().Instantiate(sprites->chestPrefabs[0]);
    // No chest is named Prestige here, so rarity 0 takes the prestige list, and the warning names
    // that list and not chestPrefabs.
    copy = sprites->ReplaceChestUI(0, 7, *again.Find<ChestUI>());   // prestige tier past the list
    EXPECT_EQ(copy->object().name(), "PlaceholderChest");
    EXPECT_EQ(Warnings("outside chestPrefabs"), 1u);
    EXPECT_EQ(Warnings("outside prestigeChestPrefabs"), 1u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

// Golden run: twenty units on a fixed script for 200 frames. The per-frame hashes below
// were produced once by this test; every build (sanitized or optimised) and every
// device must reproduce them bit for bit. A change to them must be deliberate: run with
// DROVN_PRINT_GOLDEN=1 to print the list the current code produces.

#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "lockstep/simulation/lockstep_simulation.h"
#include "lockstep/spatial/spatial_partition.h"
#include "lockstep/unit/game_unit.h"

using namespace Quarrystone::Lockstep;
using Quarrystone::Lockstep::Math::Vector2Fixed;
using Quarrystone::Lockstep::Unit::GameUnit;

namespace {

constexpr int32_t kRed = 1;
constexpr int32_t kBlue = 2;
constexpr int32_t kScenery = 4;
// The flags are separate bits, so this is 1 | 2 | 4 = 7 and shares a bit with any unit in the
// battle.
constexpr int32_t kEveryone = kRed | kBlue | kScenery;

// Turns toward where it is going, as the game's facing does.
class ScriptedUnit : public GameUnit {
public:
    using GameUnit::GameUnit;
    void SimulationPostUpdate(int64_t elapsedMilliseconds) override {
        // The base step must come first, because the turn below reads Velocity as that step leaves
        // it. Rotation is folded into the frame hash, so a change to this turn changes the golden
        // values.
        GameUnit::SimulationPostUpdate(elapsedMilliseconds);
        Rotation = GetRotationTowardHeading(Rotation, Velocity, TurnSpeed, elapsedMilliseconds, 500);
    }
};

// Holds one complete battle: the constructor builds the units, Run steps the loop and records
// hashes, and Script changes units between frames. The order of spawning, the numbers and the
// script are all inputs to the golden list, so editing any of them can call for a new list.
class GoldenBattle {
public:
    GoldenBattle() {
        // Twenty frames a second makes a frame 50 ms long. The loop and the partition are set up
        // before the first Spawn, which adds its unit to them through context.
        loop.SetSimulationFramesPerSecond(20);
        partition.InitializePartition({2000, 10, 80, 10000, 80000, 1000, 4000, true}, loop);
        // The context holds the addresses of this object's own members, so a GoldenBattle has to
        // stay where it was constructed.
        context.lockstepSimulation = &loop;
        context.spatialPartition = &partition;

        // Builds the two lines at Y -9000 and 9000, with x running from -7000 to 7000. For i = 0,
        // red starts at (-7000, -9000) with radius 400, speed 1500 and priority 0; blue starts at
        // (-6500, 9000) with radius 700, speed 2200 and priority 1.
        for (int i = 0; i < 8; ++i) {
            const int64_t x = -7000 + 2000 * i;
            red.push_back(&Spawn({x, -9000}, 400 + 50 * i, 1500 + 100 * i, kRed, i % 3));
            // Red heads for positive Y and blue for negative Y, so the lines have to pass through
            // each other. The target X changes sign, which makes the red paths cross: x = -7000
            // aims at 3500.
            red.back()->SetSeekPoint({-x / 2, 20000}, 100);
            blue.push_back(&Spawn({x + 500, 9000}, 700 - 40 * i, 2200 - 80 * i, kBlue, (i + 1) % 3));
            // Integer division drops the fraction toward zero, so x = -7000 gives -2333.
            blue.back()->SetSeekPoint({x / 3, -20000}, 100);
        }
        Spawn({300, 0}, 900, 0, kScenery, 0);      // a small immobile blocker
        Spawn({-2500, 1500}, 1500, 0, kScenery, 0);  // a big one
        // The sixteen units from the loop, two blockers, this one and the hunter make up the
        // twenty.
        GameUnit& crawler = Spawn({-8000, -3000}, 4500, 500, kScenery, 0);  // huge, slow
        // SetMove keeps the velocity a unit already has, so it is given one here. At 300, below
        // the cap of 500, an undisturbed frame moves it 300 * 50 / 1000 = 15.
        crawler.Velocity = {300, 0};
        crawler.SetMove();
        hunter = &Spawn({9000, -9000}, 500, 2500, kRed, 1);
        // Needs blue to be filled already. The script later removes this target, so the run also
        // covers a hunter that loses its prey.
        hunter->SetSeekOther(blue[2], 500);
    }

    // The script runs between frames, as commands do.
    void Script(int frame) {
        // A case acts after its frame has been simulated and hashed, so its first effect is in the
        // next frame: the change at 80 shows from frame 81, and forced movement lasts for frames
        // 81 to 120.
        switch (frame) {
            case 40: red[0]->SetMove(); break;
            case 60: blue[2]->RemoveFromSimulation(); break;
            case 80: blue[3]->isForcedMovement = true; break;
            // This flag is itself hashed, so the hash of frame 101 depends on it even if the
            // unit's path does not change.
            case 100: red[5]->doAvoidance = false; break;
            case 120: blue[3]->isForcedMovement = false; break;
            case 150:
                // Turns the blue side round. The loop includes blue[2], which was removed after
                // frame 60; its pointer still refers to an object only because units keeps removed
                // units until the battle is destroyed.
                for (size_t i = 0; i < blue.size(); ++i) blue[i]->SetSeekPoint({0, 20000}, 300);
                break;
            case 170: red[2]->StopSeeking(); break;
            default: break;
        }
    }

    std::vector<uint64_t> Run(int frames) {
        std::vector<uint64_t> hashes;
        for (int frame = 1; frame <= frames; ++frame) {
            loop.SimulateOneFrame();
            // The hash is read before Script runs, so hashes[0] belongs to frame 1 and is
            // untouched by later commands. Each frame continues from the hash of the one before,
            // so a difference normally carries on into the frames after it.
            hashes.push_back(loop.frameHashValue());
            Script(frame);
        }
        return hashes;
    }

private:
    // Creates a unit, fills in its fields and only then adds it to the simulation. The returned
    // reference stays valid while units grows, because the vector moves the unique_ptrs and not
    // the units they own.
    GameUnit& Spawn(Vector2Fixed position, int64_t radius, int32_t maxSpeed, int32_t flags, int32_t priority) {
        units.push_back(std::make_unique<ScriptedUnit>(avoidance));
        GameUnit& u = *units.back();
        u.Position = position;
        u.RadiusFixed = radius;
        u.MaxVelocityFixed = maxSpeed;
        u.AvoidancePriority = priority;
        u.gameUnitObjectFlags = flags;
        u.avoidanceSearchFlags = kEveryone;
        u.requiredSearchFlags = kEveryone;
        u.TurnSpeed = 180000;
        u.Rotation = flags == kBlue ? 180000 : 0;
        u.AddToSimulation(context);
        return u;
    }

    Simulation::LockstepSimulation loop;
    SpatialSystem::SpatialPartition partition;
    Avoidance::AvoidanceAgentParameters avoidance;
    Simulation::SimulationContext context;
    // Declared after the loop, partition, avoidance settings and context, so the units are
    // destroyed before the objects they were built with or added to.
    std::vector<std::unique_ptr<GameUnit>> units;
    // These do not own anything; they give the script fixed indices into the units.
    std::vector<GameUnit*> red, blue;
    GameUnit* hunter = nullptr;
};

// clang-format off
constexpr std::array<uint64_t, 200> kGoldenHashes = {
    0xFB7CC0821DABAC90ull, 0xDEA5747485AA72A6ull, 0x2E956387AFC2685Full,
    0xE56DF22AFD7B19A7ull, 0xA143ED0FD1387C51ull, 0xF936DA8FF334FEC2ull,
    0x8846DA693F63C117ull, 0x9C4E082F8C367EDEull, 0x94FA6C85F0A97EA4ull,
    0x0EF832829777F4C9ull, 0x1EAFAAA554C5A9A8ull, 0xA580F564B677B6F0ull,
    0x70C5B84815483760ull, 0x14E07E5A0CBB9EC0ull, 0x68AD054BAEBB626Dull,
    0x985B1E202E1986C2ull, 0xCD226458EFAA519Full, 0x8678FB33DF919C41ull,
    0x24E5316EE9B88F41ull, 0x35B709189BE0C945ull, 0x77BB231388BF60A1ull,
    0x893378B848E26EE8ull, 0x95B9B5CF588C4F19ull, 0xB8FA6120326296D6ull,
    0xD02C1EB7868902C1ull, 0x0F8E83272EDFFA70ull, 0xF9B3D47C183460A7ull,
    0xE40E84A64C1FD30Aull, 0x447A4A3C16EE59FFull, 0x42BFE4477A0B6621ull,
    0x6B3DD8E57A3AFF18ull, 0x53B84BA27C3475C7ull, 0x0095216D54D607CEull,
    0x5A74DEFA06A1FF2Aull, 0xBAE8E324FE3DD007ull, 0x88744E0B23CCDADEull,
    0x72F7825130A4FA44ull, 0x27EC438981098085ull, 0xFAE1D99CEEF48EF3ull,
    0xA62C843E4814E877ull, 0x7BE962352EC4ED48ull, 0xD82E358381FED893ull,
    0x5879AFA81B766E85ull, 0xE570E42B73AD7E24ull, 0xA8D1F18AEBB90648ull,
    0xEC4C03ACFC81FA0Cull, 0xC7AC6AC24B13FF81ull, 0x708A9A37FC31A600ull,
    0x0CBACC9BC60B39AEull, 0x31C9D96DE540CFC1ull, 0x40FAC5BC2B88FA82ull,
    0x67BB3A0576BF7A3Cull, 0x5C54CAD51F6F375Cull, 0x8CE2C15CBCC4189Full,
    0xC7166380712E2DC1ull, 0x8A5247E2A104C4ABull, 0x8B41B34CDEA296DAull,
    0x92A41338D92F9E0Cull, 0xA3C68BCED654CF7Aull, 0xECBC7360EE3B0CEDull,
    0x857E3948616CB55Eull, 0xBD77D1887E945427ull, 0xC867FE946AB41030ull,
    0xB7099235A157303Eull, 0x5F31125B484837EEull, 0x3B175865B28B309Full,
    0x0A9D8A01B06C9017ull, 0x591FAA2D3E133878ull, 0x2018EF3FDC46BFB7ull,
    0xCB748E4A9404ADCEull, 0x0D37F76F73BBFAFAull, 0x996866FB9099AF35ull,
    0x17A7D0BC0762BBC9ull, 0xB29CB1B76BD5D55Eull, 0x2A5844724C3D61E2ull,
    0x301EB12F4987D6FCull, 0x19B3B5EC8B35280Aull, 0x3F6AD8A7AA96F0B4ull,
    0x74A2D5B349A095C9ull, 0x047B85F6ECEC5FF7ull, 0xABDAFAEB00AAB239ull,
    0xCE970730B5DBFEC6ull, 0xF0A9076B07A45F71ull, 0xD9464F908D9C6368ull,
    0xB412AFBBDD15FD85ull, 0xD493638BDB839C01ull, 0x5EA21798A4388463ull,
    0x0C4346B5B0B6D0EFull, 0x2C6560B4746898BAull, 0x398484A272B8D80Full,
    0x9BED3B7039B46F63ull, 0x44ECD5BFE169C9B7ull, 0xECAC03DD2F36ED43ull,
    0x368A2707396512AEull, 0xCCF0C0368B773457ull, 0xDAE3E1661495B162ull,
    0xB13C2E023988A3EEull, 0x7AE66E84854D85E4ull, 0x616CAAF61899D956ull,
    0x8ACE8ADC5218AE2Eull, 0x47EC8A039358BE87ull, 0xBA98087A9057749Dull,
    0xD8986AA116298513ull, 0x04065CEA5A2D1385ull, 0xD60F0D9A97EAC129ull,
    0x2DBD804F8AD923BBull, 0x33CB8703EDAE0EDBull, 0x73417EC97EA4D8F5ull,
    0xC35596773909E0D0ull, 0xE9966D5D3DE02F4Dull, 0x2CBDCA110FB0C8D9ull,
    0xB926FFA1C701ACDAull, 0x8EF3A2EA236FAD7Full, 0x672C6146CF631BF1ull,
    0x5A58DAD0C6ADD8F3ull, 0xD25474BDBBB8BDF1ull, 0x6725D2E9CAF699C1ull,
    0xC0255C8A1B788961ull, 0x643BCBECD026777Aull, 0xA6E33C7C47B629B5ull,
    0xC18C21C7E8011BD8ull, 0x8AB1E044DB8647DEull, 0x90642FBC37E7E5B9ull,
    0x8D68CD183BB66430ull, 0x9A2CCD10DF7A70DAull, 0xCC98BFD4B110C23Aull,
    0x43427142DE4DB1C3ull, 0x0EE9386CF9CABDB8ull, 0xCAC58647F701862Bull,
    0x16638F539800DDD4ull, 0xE6D61210C13CBA3Bull, 0xDEA7312BFD695FA1ull,
    0x2BA85238B65097B9ull, 0x2D7AAA0637E883EFull, 0x043ECB808FF55A2Eull,
    0xA8133C89F7C21510ull, 0x3160BFE306BE3459ull, 0xA8AD7B730F8FF079ull,
    0x60083A83787EF0EFull, 0x6CB602A2F685EB52ull, 0xBFBD5650EA810735ull,
    0x603C40B320D2F9D9ull, 0xB1E3277379EA3C73ull, 0x1EC190F6F081F100ull,
    0xC38CA694E2C1F05Cull, 0x84FF03239C016C00ull, 0xD291EE568EDF4A66ull,
    0x99F7F9F96C3B180Full, 0x09339ED8FF198DE3ull, 0x6BB5E5212EE36BD3ull,
    0x50323BEE569CD788ull, 0x6CADF9155B34A583ull, 0xB19E277654395811ull,
    0xA71978CCCCC021D1ull, 0xCA23C17F86FDB54Bull, 0x35C005DEF0001490ull,
    0x853D98021FAA3244ull, 0xFAACF1B8B9B95D88ull, 0x04C29D2E3084CED5ull,
    0xDC0FEF87B3C96358ull, 0xE1FC9D9956471876ull, 0x32FF987988A14473ull,
    0xED07191D01A74368ull, 0x06487FC3C2DCD31Eull, 0x19D22EAAE864EC70ull,
    0xE42225BD54FC6685ull, 0xAC6C346BBD654914ull, 0xA53782712E954F49ull,
    0xF07DCD3BC1484488ull, 0x1D543E5DA6E06705ull, 0x7100B15E49052190ull,
    0x25A1C6E10C8886CFull, 0x6E18EBFE28D79982ull, 0xCEEF3822CFA5F039ull,
    0xED8F9E579ABD63D9ull, 0xCC3B8BD1F26FBF04ull, 0xE60E23B51318BA58ull,
    0x524A13A906A1D0F3ull, 0x3EB83DA4A0DE6181ull, 0xC5B7334025DB108Bull,
    0xC6A73A11A58C3DB7ull, 0xE8E913E953AB20A4ull, 0x3AD489C10BE0E4AFull,
    0xDD6117C72FD64FB2ull, 0x3790BE759FFC5D83ull, 0x16FDE70BA69A844Cull,
    0xA3934220285E6C64ull, 0x098448AC787BF9B4ull, 0x1818BF4011EEB3CBull,
    0x24B3CAB23E7EEBC1ull, 0x2C37FEFDC96E05FEull, 0x3E293FD2F807686Cull,
    0x5B0053360724CE72ull, 0x710D4D41121857FAull, 0x03C38882E70F3B14ull,
    0x96D2979C39CBF9AEull, 0x4D178C83E7EACA99ull, 0xF5E28D53EF65BFE3ull,
    0x070578F5E2A71DCBull, 0x6B0FC7F2935D03DFull,
};
// clang-format on

}  // namespace

TEST(GameUnitDeterminism, TwentyUnitsReproduceTheGoldenFrameHashes) {
    GoldenBattle battle;
    const std::vector<uint64_t> hashes = battle.Run(200);
    // Stops here on a length mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(hashes.size(), kGoldenHashes.size());

    // Any value of the variable turns printing on, even 0. The list is printed before the
    // comparison, so it also appears when the comparison fails.
    if (std::getenv("DROVN_PRINT_GOLDEN") != nullptr) {
        for (size_t i = 0; i < hashes.size(); ++i)
            std::printf("    0x%016" PRIX64 "ull,%s", hashes[i], (i % 3 == 2) ? "\n" : "");
        // Lines end after every third value. The last index is 199, and 199 % 3 is 1, so the final
        // line still needs its newline.
        std::printf("\n");
    }
    for (size_t i = 0; i < hashes.size(); ++i) {
        // ASSERT ends the test at the first mismatch, which is the frame to look into; later ones
        // usually just follow from it.
        ASSERT_EQ(hashes[i], kGoldenHashes[i]) << "first difference at frame " << (i + 1);
    }
}

TEST(GameUnitDeterminism, TwoRunsInOneProcessAgree) {
    // Both battles exist before either runs, so state shared between them, or a result that
    // depends on object addresses, can show up as a difference.
    GoldenBattle first, second;
    EXPECT_EQ(first.Run(200), second.Run(200));
}

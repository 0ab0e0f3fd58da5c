/*
 * Three constexpr tables turn small numeric ids into fixed names, the position in the array being
 * the id. They hold no state and need no setup, so a caller simply indexes the table that matches
 * its kind of id. Card, unit and rune ids are separate number ranges: "Sniper" is card 52 but unit
 * 36, and "Rifleman" is card 70 but unit 49, so an id must be looked up in its own table. In each
 * table entry 0 is "None".
 */
#pragma once
// Id-to-name tables of cards, units and runes. Screens build localization keys ("<name>_Name",
// "<name>_Description"), preference keys and resource names from them. The card and unit tables
// name some things differently ("Landmines" and "Landmine"); each keeps its own form.

#include <array>
#include <string_view>

namespace Quarrystone::Drovn::SharedDataDefinitions {

// The order of entries is the contract. Inserting or removing a name in the middle shifts the
// later ids and changes the localization and preference keys built from them, so a new name
// belongs at the end with the array size raised to match. Too many names for the stated size fail
// to compile, but too few leave empty names at the end without an error. Indexing with [] does no
// range check; an id from outside should be compared with size() first, for example 124 is already
// past the last card.
struct Names {
    // Card ids 0 to 123; an id without a card of its own reads "Card" and the id.
    static constexpr std::array<std::string_view, 124> CardNames = {
        "None", "Card1", "Card2", "Card3", "Card4", "Card5", "Card6", "Card7", "Card8", "Card9",
        "Card10", "Card11", "Card12", "Card13", "Card14", "Card15", "Card16", "Card17", "Card18",
        "Card19", "Card20", "Card21", "Card22", "Card23", "Card24", "Card25", "Card26", "Card27",
        "Card28", "Card29", "Card30", "Card31", "Card32", "Card33", "Card34", "Card35", "Card36",
        "Card37", "Card38", "Card39", "Card40", "Card41", "Card42", "Card43", "Card44", "Card45",
        "Card46", "Card47", "Card48", "Card49", "Card50", "Card51", "Sniper", "Card53", "Card54",
        "Card55", "Card56", "Card57", "Card58", "Card59", "Card60", "Card61", "Card62", "Card63",
        "Card64", "Card65", "Card66", "Landmines", "Card68", "Card69", "Rifleman",
        "RocketLauncher", "Flamethrower", "MediumTank", "Howitzer", "BombingRun", "StrafingRun",
        "Paratroopers", "BarbedWire", "MachineGunNest", "LightTank", "Shotgunner", "Firebomb",
        "ArtilleryBarrage", "CombatEngineer", "TroopTransport", "Outpost", "AmmoDrop", "HalfTrack",
        "TankTraps", "AntiTankMines", "UniversalCommon", "UniversalUncommon", "UniversalUlmog",
        "UniversalRare", "UniversalHeroic", "RadioTower", "MortarTeam", "HeavyTank", "Medic",
        "ArmorPiercing", "Charge", "Fortify", "Commando", "TankDestroyer", "RocketStrike",
        "CarpetBomb", "LastStand", "Grenadier", "Radioman", "DiveBomb", "PillBox",
        "SuperHeavyTank", "BunkerRockets", "FlameTank", "Mechanic", "WhitePhosphorus", "Foxhole",
        "Tankette", "WatchTower", "WarHero", "BunkerBuster", "DragonsTeeth", "ATGunner"
    };

    // Unit ids 0 to 85.
    static constexpr std::array<std::string_view, 86> UnitNames = {
        "None", "DrovnGolem", "OrcThrasher", "Hydra", "WindElemental", "Swordsman", "Dragonling",
        "Boar", "Ninja", "Werewolf", "Sorcerer", "Archer", "Huntress", "Ballista", "Bombard",
        "Minotaur", "Gorgon", "ShieldKnight", "AttackTower", "ManaTower", "KingdomTower",
        "KingdomCastle", "Martyr", "FireElemental", "Gyrocopter", "Phantom", "PhantomGrave",
        "ManaTroll", "SwordsmanTower", "Banshee", "Armadillo", "Corrupted", "CorruptedZombie",
        "OrcBerserker", "WallSegment", "Bramble", "Sniper", "Healer", "Trebuchet", "UlmogKiller",
        "CorruptedPool", "MonkeyKing", "Tentacle", "WitchDoctor", "BoarTower", "Sapper", "Mortar",
        "Valkyrie", "Landmine", "Rifleman", "RocketLauncher", "Flamethrower", "MediumTank",
        "Howitzer", "BarbedWire", "MachineGunNest", "LightTank", "Shotgunner",
        "DestructibleObject", "CombatEngineer", "TroopTransport", "Outpost", "AmmoDrop",
        "HalfTrack", "TankTrap", "AntiTankMine", "RadioTower", "MortarSoldier", "HeavyTank",
        "Medic", "ArmorPiercing", "Commando", "TankDestroyer", "Grenadier", "Radioman",
        "RadiomanJeep", "PillBox", "SuperHeavyTank", "BunkerRockets", "FlameTank", "Mechanic",
        "Tankette", "WatchTower", "WarHero", "DragonsTooth", "ATGunner"
    };

    // Rune ids 0 to 22.
    static constexpr std::array<std::string_view, 23> RuneNames = {
        "None", "Rune1", "Rune2", "Rune3", "Rune4", "Rune5", "Rune6", "Rune7", "Rune8", "Rune9",
        "Rune10", "Rune11", "Rune12", "Rune13", "Rune14", "Rune15", "Rune16", "Rune17", "Rune18",
        "Rune19", "Rune20", "Rune21", "Rune22"
    };
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

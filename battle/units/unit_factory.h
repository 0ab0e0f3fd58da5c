#pragma once
// Creates the battle's units from their rules: castles, towers, destructibles and the
// troops that cards deploy.
// One per battle, created and owned by the battle context.

namespace Quarrystone::Drovn::Game {

class UnitFactory {
public:
    UnitFactory() = default;
    UnitFactory(const UnitFactory&) = delete;
    UnitFactory& operator=(const UnitFactory&) = delete;
};

}  // namespace Quarrystone::Drovn::Game

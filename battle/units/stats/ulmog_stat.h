#pragma once
// The base of every record of a unit's special kind (the ulmogStat slot of UnitStats). It has
// no fields; the kits' records derive from it and are told apart by their class.

namespace Quarrystone::Drovn::Game {

class UlmogStat {
public:
    UlmogStat() = default;
    virtual ~UlmogStat() = default;

protected:
    UlmogStat(const UlmogStat&) = default;
    UlmogStat& operator=(const UlmogStat&) = default;
};

}  // namespace Quarrystone::Drovn::Game

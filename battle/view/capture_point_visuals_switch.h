#pragma once
// The capture points' visuals as a battle's scripted opponent reaches them: the first tutorial
// battle hides them (its points cannot change hands), the second shows them again. The battle
// scene hands its switch to the battle; headless and in replays there is none. It shows or hides
// pictures only and reaches nothing the battle computes.

namespace Quarrystone::Drovn::Game {

class ICapturePointVisualsSwitch {
public:
    virtual ~ICapturePointVisualsSwitch() = default;
    virtual void SetVisualizersDisabled(bool disabled) = 0;
};

}  // namespace Quarrystone::Drovn::Game

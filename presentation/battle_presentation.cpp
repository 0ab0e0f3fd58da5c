#include "presentation/battle_presentation.h"

namespace Quarrystone::Drovn::Game {

glm::vec3 Vector2FixedEngineExtensions::ToVector3(Lockstep::Math::Vector2Fixed vector) noexcept {
    return {static_cast<float>(vector.X) / 1000.0f, 0.0f, static_cast<float>(vector.Y) / 1000.0f};
}

}  // namespace Quarrystone::Drovn::Game

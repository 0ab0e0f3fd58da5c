#pragma once
// The fixture of the template tests on the headless engine: booted into a battle scene that holds
// the audio manager (so that the visuals' sounds have their hub), at 0.05 s a frame.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "battle/units/tests/support/inert_components.h"
#include "platform/backends/headless/headless_engine.h"
#include "visuals/audio_manager.h"

namespace Quarrystone::Drovn::Game::Testing {

class AudioSceneTest : public ::testing::Test {
protected:
    AudioSceneTest() {
        eng.scenes().Register(0, "Battle", [this](Platform::Scene& scene) {
            audio = scene.CreateRoot("AudioManager").Add<Visuals::AudioManager>();
        });
        eng.Boot(0);
    }
    // The log lines that hold the fragment.
    size_t Logged(const std::string& fragment) const {
        size_t n = 0;
        for (const auto& line : eng.logs().Lines()) n += line.text.find(fragment) != std::string::npos;
        return n;
    }

    Platform::HeadlessEngine eng{{.frameSeconds = 0.05f}};
    Platform::Ref<Visuals::AudioManager> audio;
};

// An attack whose target the test sets.
class TargetSetAttack final : public InertUnitAttack {
public:
    Unit* currentTarget() const override { return target; }
    Unit* target = nullptr;
};

}  // namespace Quarrystone::Drovn::Game::Testing

#pragma once
// The offline client's scenes on a headless engine for a benchmark: booted from a kit on the
// bundled rules of the source tree (DROVN_SOURCE_DIR, set by the benchmark's target), with the
// preferences in a folder of their own, removed afterwards.

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "app/client_scenes.h"
#include "app/game_master.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/prefs/preferences.h"
#include "platform/services/native_alerts.h"

namespace Drovn::Bench {

class OfflineClient {
public:
    // `name` names the preferences folder; the engine runs frames of `config`.
    OfflineClient(Quarrystone::Drovn::Game::ClientKit kit, const std::string& name, Quarrystone::Platform::HeadlessConfig config)
        : eng(config) {
        namespace fs = std::filesystem;
        using namespace Quarrystone::Drovn::Game;
        std::random_device entropy;
        dir = fs::temp_directory_path() / ("drovn-bench-" + name + "-" + std::to_string(entropy()));
        fs::create_directories(dir);
        prefs = std::make_unique<Quarrystone::Platform::Preferences>(dir / "prefs.db", eng.log());
        ClientServices& services = GameMaster::Services(eng.engine());
        services.prefs = prefs.get();
        services.alerts = &alerts;
        const fs::path rules = fs::path(DROVN_SOURCE_DIR) / "data" / "rules";
        RegisterClientScenes(eng.engine(),
                             {.offline = true,
                              .playerId = 1,
                              .localMetaRulesJson = ReadText(rules / "local_meta_rules.json"),
                              .localBattleRulesJson = ReadText(rules / "battle_rules.json"),
                              .localChallengeRulesJson = ReadText(rules / "local_challenges.json")},
                             std::move(kit));
        eng.Boot(0);
    }
    ~OfflineClient() {
        Quarrystone::Drovn::Game::GameMaster::Services(eng.engine()) = {};
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    OfflineClient(const OfflineClient&) = delete;
    OfflineClient& operator=(const OfflineClient&) = delete;

    Quarrystone::Drovn::Game::GameMaster* master() { return Quarrystone::Drovn::Game::GameMaster::instance(eng.engine()); }

    Quarrystone::Platform::HeadlessEngine eng;

private:
    static std::string ReadText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir;
    std::unique_ptr<Quarrystone::Platform::Preferences> prefs;
    Quarrystone::Platform::NativeAlerts alerts;
};

}  // namespace Drovn::Bench

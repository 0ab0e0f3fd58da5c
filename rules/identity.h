#pragma once
// Who and where the player is as the server knows it, and what the client reports about its
// device. The device hardware and install attribution records live here too, because the
// identity records carry them; the device event that sends them is in rules/achievements.h.
// Every member starts null (absent for the optional numbers).

#include <cstdint>
#include <optional>
#include <string>

#include "rules/json/record.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

// The device's hardware, read from the platform at start-up.
struct DeviceDetails {
    // The platform's name for the kind of device.
    std::optional<std::string> Type;
    std::optional<std::string> Model;
    // Operating system and its version.
    std::optional<std::string> OS;
    // In megabytes.
    int32_t SystemMem = 0;
    int32_t GraphicsMem = 0;

    friend bool operator==(const DeviceDetails&, const DeviceDetails&) = default;

    static constexpr auto JsonSchema = Json::Record("DeviceDetails",
        Json::Field("Type", &DeviceDetails::Type),
        Json::Field("Model", &DeviceDetails::Model),
        Json::Field("OS", &DeviceDetails::OS),
        Json::Field("SystemMem", &DeviceDetails::SystemMem),
        Json::Field("GraphicsMem", &DeviceDetails::GraphicsMem));
};

// The install attribution of this installation, as the attribution service reports it.
struct AttributionData {
    std::optional<std::string> AdGroup;
    std::optional<std::string> Campaign;
    std::optional<std::string> ClickLabel;
    std::optional<std::string> Creative;
    std::optional<std::string> Network;
    std::optional<std::string> TrackerName;
    std::optional<std::string> TrackerToken;

    friend bool operator==(const AttributionData&, const AttributionData&) = default;

    static constexpr auto JsonSchema = Json::Record("AttributionData",
        Json::Field("AdGroup", &AttributionData::AdGroup),
        Json::Field("Campaign", &AttributionData::Campaign),
        Json::Field("ClickLabel", &AttributionData::ClickLabel),
        Json::Field("Creative", &AttributionData::Creative),
        Json::Field("Network", &AttributionData::Network),
        Json::Field("TrackerName", &AttributionData::TrackerName),
        Json::Field("TrackerToken", &AttributionData::TrackerToken));
};

// The player's country, language and location.
struct PlayerInformation {
    std::optional<std::string> CountryCode;
    std::optional<std::string> LanguageCode;
    std::optional<std::string> ContinentCode;
    std::optional<std::string> CityName;
    std::optional<double> Latitude;
    std::optional<double> Longitude;
    std::optional<std::string> TimeZone;
    std::optional<std::string> ISP;
    std::optional<SharedDataDefinitions::AttributionData> AttributionData;

    friend bool operator==(const PlayerInformation&, const PlayerInformation&) = default;

    static constexpr auto JsonSchema = Json::Record("PlayerInformation",
        Json::Field("CountryCode", &PlayerInformation::CountryCode),
        Json::Field("LanguageCode", &PlayerInformation::LanguageCode),
        Json::Field("ContinentCode", &PlayerInformation::ContinentCode),
        Json::Field("CityName", &PlayerInformation::CityName),
        Json::Field("Latitude", &PlayerInformation::Latitude),
        Json::Field("Longitude", &PlayerInformation::Longitude),
        Json::Field("TimeZone", &PlayerInformation::TimeZone),
        Json::Field("ISP", &PlayerInformation::ISP),
        Json::Field("AttributionData", &PlayerInformation::AttributionData));
};

// Hashes of the player's linked social identities.
struct PlayerIdentities {
    std::optional<std::string> FacebookHash;
    std::optional<std::string> GameCenterHash;
    std::optional<std::string> GooglePlayHash;

    friend bool operator==(const PlayerIdentities&, const PlayerIdentities&) = default;

    static constexpr auto JsonSchema = Json::Record("PlayerIdentities",
        Json::Field("FacebookHash", &PlayerIdentities::FacebookHash),
        Json::Field("GameCenterHash", &PlayerIdentities::GameCenterHash),
        Json::Field("GooglePlayHash", &PlayerIdentities::GooglePlayHash));
};

// The player a device is logged in as.
struct PlayerDetails {
    std::optional<std::string> PublicProfileID;

    friend bool operator==(const PlayerDetails&, const PlayerDetails&) = default;

    static constexpr auto JsonSchema = Json::Record("PlayerDetails",
        Json::Field("PublicProfileID", &PlayerDetails::PublicProfileID));
};

// The user part of a device event: the client fills one of the two and leaves the other null.
struct UserData {
    std::optional<DeviceDetails> Device;
    std::optional<PlayerDetails> Player;

    friend bool operator==(const UserData&, const UserData&) = default;

    static constexpr auto JsonSchema = Json::Record("UserData",
        Json::Field("Device", &UserData::Device),
        Json::Field("Player", &UserData::Player));
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

// The JSON mapping of these records is compiled once, in rules/identity.cpp.
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::PlayerInformation)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::PlayerIdentities)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::UserData)

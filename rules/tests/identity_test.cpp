/*
 * Fixes the JSON text of the identity records and reads it back. The common thread is how a
 * missing value travels: an empty optional is written as an explicit null, and both null and a
 * missing key read back as empty. Records are compared as text for writing and as values for
 * reading.
 */
#include "rules/identity.h"

#include <gtest/gtest.h>

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

TEST(UserDataTest, TheMemberLeftOutIsWrittenAsNull) {
    UserData user;
    user.Player.emplace();
    user.Player->PublicProfileID = "p-42";
    EXPECT_EQ(Json::WriteJson(user), R"({"Device":null,"Player":{"PublicProfileID":"p-42"}})");

    UserData device;
    // The braces fill the members by position, so this line depends on their declaration order.
    device.Device = DeviceDetails{"Handheld", "Pixel 7", "Android OS 14 / API-34", 7812, 2048};
    const std::string text = Json::WriteJson(device);
    EXPECT_EQ(text, R"({"Device":{"Type":"Handheld","Model":"Pixel 7","OS":"Android OS 14 / API-34",)"
                    R"("SystemMem":7812,"GraphicsMem":2048},"Player":null})");
    // An optional compared with a plain record is unequal when empty, so a read that gave no
    // record fails here too.
    EXPECT_EQ(Json::ReadJson<UserData>(text), device);
}

TEST(PlayerInformationTest, AbsentCoordinatesWriteNullAndReadBackAbsent) {
    PlayerInformation info;
    info.CountryCode = "PL";
    info.ContinentCode = "EU";
    const std::string text = Json::WriteJson(info);
    EXPECT_EQ(text, R"({"CountryCode":"PL","LanguageCode":null,"ContinentCode":"EU","CityName":null,)"
                    R"("Latitude":null,"Longitude":null,"TimeZone":null,"ISP":null,"AttributionData":null})");
    const auto back = Json::ReadJson<PlayerInformation>(text);
    ASSERT_TRUE(back.has_value());
    // Zero is a real latitude and longitude, so an unknown place must come back empty and not as
    // 0.
    EXPECT_FALSE(back->Latitude.has_value());
    EXPECT_FALSE(back->Longitude.has_value());
    EXPECT_EQ(*back, info);
}

TEST(PlayerInformationTest, ReadsTheServersRecordWithAttribution) {
    const auto info = Json::ReadJson<PlayerInformation>(
        R"({"CountryCode":"DE","Latitude":52.52,"Longitude":13.405,"TimeZone":"Europe/Berlin",)"
        R"("AttributionData":{"Network":"Organic","TrackerToken":"abc123"}})");
    ASSERT_TRUE(info.has_value());
    // Parsing and the compiler both round 52.52 to the nearest double, so exact equality is right
    // here.
    EXPECT_EQ(info->Latitude, 52.52);
    EXPECT_EQ(info->Longitude, 13.405);
    ASSERT_TRUE(info->AttributionData.has_value());
    EXPECT_EQ(info->AttributionData->Network, "Organic");
    // Campaign has no key in the text above, yet the rewritten record below names it with null.
    EXPECT_FALSE(info->AttributionData->Campaign.has_value());
    EXPECT_EQ(Json::WriteJson(*info->AttributionData),
              R"({"AdGroup":null,"Campaign":null,"ClickLabel":null,"Creative":null,"Network":"Organic",)"
              R"("TrackerName":null,"TrackerToken":"abc123"})");
}

TEST(PlayerIdentitiesTest, WritesItsThreeHashes) {
    PlayerIdentities identities;
    identities.GooglePlayHash = "g";
    EXPECT_EQ(Json::WriteJson(identities), R"({"FacebookHash":null,"GameCenterHash":null,"GooglePlayHash":"g"})");
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions

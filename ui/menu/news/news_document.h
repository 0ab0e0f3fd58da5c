#pragma once
// The news document and the addresses behind the news rows, read as plain values: which items
// show at a time on a platform in a language, which count as unseen, and where a row's picture
// comes from. The document is outside input: it is read within the records' reader's bounds, and
// one that is not JSON or lacks a key it needs is no document at all.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/json/date_time.h"

namespace Quarrystone::Drovn::Game::News {

// Whole minutes since 2001-01-01 00:00, truncated toward zero: the unit of the seen markers.
int32_t MinutesSince2001(DateTime time) noexcept;

// One item of the document that passed its filters, with the texts of its language blocks.
struct Item {
    DateTime date{};
    std::optional<std::string> headline{};   // none: the item has no row
    std::string text{};
    std::string buttonText{};                // with a link only
    std::optional<std::string> link{};
    std::string image{};
};

struct Reading {
    std::vector<Item> items{};   // in document order; filled only when rows are wanted
    bool hasNews = false;      // an item newer than the marker passed the filters
    int32_t latestSeen = 0;    // the marker moved to the newest such item
};

struct ReadingContext {
    DateTime now{};
    std::string platform{};   // the client's platform name (compared in lower case)
    std::string language{};   // the localization's language code (compared in lower case)
    int32_t latestSeen = 0;
    bool rows = true;       // the popup shows: the items' texts are wanted
};

// The document read at `context`; none when it is not a news document (not JSON, nested past the
// reader's limits, "news", an item's "date" or "languages", a block's "language" or a matching
// block's "text" missing or of the wrong kind, a date that is no ISO date).
std::optional<Reading> ReadNewsDocument(std::string_view json, const ReadingContext& context);

// Where the rows' pictures and links point: settings of the popup.
struct Addresses {
    std::string videoHost = "videos.drovn.example";
    // The watch address up to and including the video id's query key.
    std::string videoWatchPrefix = "https://videos.drovn.example/watch?v=";
    // The largest thumbnail of a video; "{id}" stands for the video id.
    std::string videoThumbnail = "https://thumbs.drovn.example/vi/{id}/large.jpg";
    // The image store's address prefix (empty: the file store's "news/" folder).
    std::string imageStorePrefix;
    // The game's page on the social network.
    std::string socialPage = "https://social.drovn.example/drovn";
};

// A picture to load: its address and the name the cache keeps it under.
struct Picture {
    std::string url;
    std::string cacheName;
    bool isVideo = false;
};

// A video id is letters, digits, "-" and "_", 1 to 64 of them.
bool IsVideoId(std::string_view id) noexcept;
// The picture of an image address (none when it is not https, or http to a loopback host, or not
// longer than the store's prefix).
std::optional<Picture> ImagePicture(std::string_view imageUrl, std::string_view storePrefix);
// The thumbnail of a video link (none when the link lacks the host, is not longer than the watch
// prefix or holds no valid video id after it).
std::optional<Picture> VideoPicture(std::string_view videoLink, const Addresses& addresses);

}  // namespace Quarrystone::Drovn::Game::News

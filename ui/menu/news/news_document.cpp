#include "ui/menu/news/news_document.h"

#include <algorithm>
#include <exception>

#include "platform/net/http_client.h"
#include "rules/json/read_document.h"

namespace Quarrystone::Drovn::Game::News {

namespace {

constexpr int64_t kYearTicks = 365 * DateTime::TicksPerDay;
constexpr size_t kMaxVideoId = 64;

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

// A member that must be a string when present: nullopt for absent or null, false through `ok`
// for any other kind.
std::optional<std::string_view> OptionalText(Json::Value object, std::string_view key, bool& ok) {
    const std::optional<Json::Value> found = Json::FindMember(object, key);
    if (!found || found->is_null()) return std::nullopt;
    if (!found->is_string()) {
        ok = false;
        return std::nullopt;
    }
    return found->string();
}

std::optional<DateTime> OptionalDate(Json::Value object, std::string_view key, bool& ok) {
    const std::optional<std::string_view> text = OptionalText(object, key, ok);
    if (!text) return std::nullopt;
    std::optional<DateTime> date = DateTime::TryParseIso(*text);
    if (!date) ok = false;
    return date;
}

// The texts of the blocks that match: every matching block sets headline and text, the last one
// with both "button" and "link" the button, the last one with "image" the image. False for a
// document fault.
bool PickTexts(Json::Value languages, std::string_view language, Item& item) {
    for (const Json::Value block : languages) {
        if (!block.is_object()) return false;
        bool ok = true;
        const std::optional<std::string_view> code = OptionalText(block, "language", ok);
        if (!ok || !code) return false;
        if (*code != "en" && *code != language) continue;
        const std::optional<std::string_view> headline = OptionalText(block, "headline", ok);
        const std::optional<std::string_view> text = OptionalText(block, "text", ok);
        const std::optional<std::string_view> button = OptionalText(block, "button", ok);
        const std::optional<std::string_view> link = OptionalText(block, "link", ok);
        const std::optional<std::string_view> image = OptionalText(block, "image", ok);
        if (!ok || !text) return false;
        item.headline = headline ? std::optional<std::string>(*headline) : std::nullopt;
        item.text = *text;
        if (button && link) {
            item.buttonText = *button;
            item.link = std::string(*link);
        }
        if (image) item.image = *image;
    }
    return true;
}

}  // namespace

int32_t MinutesSince2001(DateTime time) noexcept {
    static const int64_t origin = DateTime::FromParts(2001, 1, 1).Ticks();
    // Truncated toward zero like a double's; the whole calendar fits 32 bits of minutes.
    return static_cast<int32_t>((time.Ticks() - origin) / DateTime::TicksPerMinute);
}

std::optional<Reading> ReadNewsDocument(std::string_view json, const ReadingContext& context) {
    std::optional<Json::Document> document;
    try {
        document = Json::ReadDocument(json, "News document");
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!document || !document->Root().is_object()) return std::nullopt;
    const std::optional<Json::Value> news = Json::FindMember(document->Root(), "news");
    if (!news || !news->is_array()) return std::nullopt;

    const std::string platform = Lower(context.platform);
    const std::string language = Lower(context.language);
    Reading reading{.latestSeen = context.latestSeen};
    // Every item is checked, shown or not: a faulty document changes nothing.
    for (const Json::Value entry : *news) {
        if (!entry.is_object()) return std::nullopt;
        bool ok = true;
        const std::optional<DateTime> date = OptionalDate(entry, "date", ok);
        const std::optional<DateTime> endDate = OptionalDate(entry, "endDate", ok);
        const std::optional<std::string_view> itemPlatform = OptionalText(entry, "platform", ok);
        const std::optional<std::string_view> build = OptionalText(entry, "build", ok);
        const std::optional<Json::Value> languages = Json::FindMember(entry, "languages");
        if (!ok || !date || !languages || !languages->is_array()) return std::nullopt;
        Item item{.date = *date};
        if (!PickTexts(*languages, language, item)) return std::nullopt;

        if (context.now < *date) continue;
        const DateTime end = endDate ? *endDate
                             : date->Ticks() > DateTime::MaxTicks - kYearTicks
                                 ? DateTime(DateTime::MaxTicks)
                                 : date->AddTicks(kYearTicks);
        if (!(context.now < end)) continue;
        if (itemPlatform && Lower(*itemPlatform) != "all" && Lower(*itemPlatform) != platform) continue;
        if (build && Lower(*build) == "chinaonly") continue;
        const int32_t minute = MinutesSince2001(*date);
        if (reading.latestSeen < minute) {
            reading.hasNews = true;
            reading.latestSeen = minute;
        }
        if (context.rows && item.headline) reading.items.push_back(std::move(item));
    }
    return reading;
}

bool IsVideoId(std::string_view id) noexcept {
    if (id.empty() || id.size() > kMaxVideoId) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

std::optional<Picture> ImagePicture(std::string_view imageUrl, std::string_view storePrefix) {
    if (imageUrl.size() <= storePrefix.size() || !Platform::IsAllowedHttpUrl(imageUrl)) return std::nullopt;
    return Picture{.url = std::string(imageUrl), .cacheName = "/" + std::string(imageUrl.substr(storePrefix.size()))};
}

std::optional<Picture> VideoPicture(std::string_view videoLink, const Addresses& addresses) {
    if (addresses.videoHost.empty() || videoLink.find(addresses.videoHost) == std::string_view::npos) return std::nullopt;
    if (videoLink.size() <= addresses.videoWatchPrefix.size()) return std::nullopt;
    const std::string_view id = videoLink.substr(addresses.videoWatchPrefix.size());
    if (!IsVideoId(id)) return std::nullopt;
    std::string url = addresses.videoThumbnail;
    if (const size_t at = url.find("{id}"); at != std::string::npos) url.replace(at, 4, id);
    if (!Platform::IsAllowedHttpUrl(url)) return std::nullopt;
    return Picture{.url = std::move(url), .cacheName = "/" + std::string(id) + ".jpg", .isVideo = true};
}

}  // namespace Quarrystone::Drovn::Game::News

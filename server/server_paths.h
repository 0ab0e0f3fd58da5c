#pragma once
// Where server calls go: the game server's API base, and the status and news documents on the
// static file store. The bases are settings; the record is rebuilt from them on demand and a
// move of the API base that the server asks for outlives every rebuild.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Quarrystone::Drovn::Game {

struct ServerPaths {
    std::string APIUrl;
    std::string statusUrl;
    std::string newsUrl;
};

// The built-in locations. Each base is https (http only for a loopback host) and ends with a
// slash; the API base's path ends with "/api/". An API base the server names later must be on
// one of `overrideHosts` (none given: the host of `apiBase`).
struct ServerSettings {
    std::string apiBase = "https://game.drovn.example/api/";
    std::string fileStoreBase = "https://files.drovn.example/";
    std::vector<std::string> overrideHosts{};
    // The "secretKey" form field of the limited replay header list, shared with the server. A
    // setting rather than a constant in the code; kept out of the log.
    std::string replaySecret = "old filler never send";
    // The video site of the season videos: a link that holds `videoDomain` is a watch link (the
    // watch page's address, then the video's id); its thumbnail is under `videoImageBase`.
    std::string videoDomain = "videos.drovn.example";
    std::string videoWatchPrefix = "https://www.videos.drovn.example/watch?v=";
    std::string videoImageBase = "https://img.videos.drovn.example/";
};

// Where the status and news documents sit under the file store's base.
inline constexpr std::string_view FileStoreFolder = "z83-chest/production/";

// The lower-cased host of an absolute http(s) URL, without port or brackets; empty when the
// URL has no plain host (no scheme, user information, an empty host).
std::string UrlHost(std::string_view url);

// Whether `url` is a usable API base: https, or http to a loopback host, with a host and a path
// ending "/api/", and no query or fragment.
bool IsValidApiBase(std::string_view url);
// Whether `url` is a usable file store base: https (http to loopback), ending with a slash.
bool IsValidFileStoreBase(std::string_view url);

// Percent-encodes every byte that a path segment may not carry as it is: all but letters,
// digits and -._~!$&'()*+,;=:@ (so "a:b c/d" becomes "a:b%20c%2Fd").
std::string EncodePathSegment(std::string_view value);

// Fills the numbered places "{0}", "{1}" … of a path template with the arguments, each encoded
// as one path segment. A place without an argument, or a brace that opens no place, throws
// std::invalid_argument: templates are the client's own, so that is a programming error.
std::string FormatPath(std::string_view pathTemplate, std::initializer_list<std::string_view> args);

}  // namespace Quarrystone::Drovn::Game

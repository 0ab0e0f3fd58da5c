// The downloaded-image cache of WebAPIRequest: picture files in folders of the data path and one
// record map of their last use in the preferences.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "lockstep/errors.h"
#include "platform/net/web_download.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "server/web_api_request.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace fs = std::filesystem;
using Platform::Engine;
using ImageRecord = Json::OrderedMap<std::string, DateTime>;

// The one age limit for both the files and their stamps in the record.
constexpr int64_t MaxAgeTicks = 7 * DateTime::TicksPerDay;
// A cached file is never larger than a download may be; a bigger one is not ours to read.
constexpr uintmax_t MaxCachedFileBytes = Platform::HttpClient::MaxBodyBytes;

// A name that stays one entry inside its folder on every platform.
bool IsSafeName(std::string_view name) noexcept {
    // An empty name or "." would mean the folder itself, and ".." its parent.
    if (name.empty() || name == "." || name == "..") return false;
    // The cast to unsigned matters: where char is signed, bytes from 0x80 up would be negative,
    // count as below 0x20, and so refuse every UTF-8 name.
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F;
    });
}

// The folder's path, or nothing (with the reason logged) when there is no data path or the
// folder name is not a plain name.
std::optional<fs::path> FolderPath(Engine& engine, std::string_view folder) {
    const fs::path& data = engine.application().DataPath();
    if (data.empty()) {
        engine.log().Warning("Image cache: no data folder");
        return std::nullopt;
    }
    if (!IsSafeName(folder)) {
        engine.log().Error("Image cache: refused folder name \"" + std::string(folder) + "\"");
        return std::nullopt;
    }
    return data / fs::path(std::string(folder));
}

// Whether the folder already existed; a missing one is made.
bool EnsureFolder(Engine& engine, const fs::path& path) {
    // False covers both a folder just made and one that could not be made. The clearing passes
    // stop on either, as there is nothing to list; saving and loading ignore the result and let
    // the file access itself fail.
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    fs::create_directories(path, ec);
    if (ec) engine.log().Warning("Image cache: cannot make " + path.string() + ": " + ec.message());
    return false;
}

// Stamps and age checks both take their time from here; the device's UTC clock serves when no
// client clock is set.
DateTime Now(Engine& engine, const WebApiServices& services) {
    return ToDateTime(services.clock ? services.clock->ClientTimeUTC() : engine.time().DeviceUtcNow());
}

// The limit is inclusive: a stamp from noon on the 1st is aged from exactly noon on the 8th.
bool IsAged(DateTime stamp, DateTime now) noexcept { return stamp.Ticks() + MaxAgeTicks <= now.Ticks(); }

// The stored map; an empty one when the key is missing or its text cannot be read.
ImageRecord ReadRecord(Engine& engine, Platform::Preferences& prefs) {
    const std::string text = prefs.GetString(WebAPIRequest::ImageRecordKey, "{}");
    try {
        std::optional<ImageRecord> record = Json::ReadJson<ImageRecord>(text);
        return record ? std::move(*record) : ImageRecord();
    } catch (const Quarrystone::Exception& error) {
        // Starting from an empty map has a cost: the next ClearOldImageRecords finds no stamp for
        // any file in its folder and deletes them all.
        engine.log().Warning(std::string("Image cache: the image record cannot be read, starting afresh: ") +
                             error.what());
        return ImageRecord();
    }
}

// Replaces the whole stored map, which covers all folders and is keyed by bare file name. Callers
// therefore change a map they have just read; writing a partial one would drop the stamps of other
// pictures.
void WriteRecord(Platform::Preferences& prefs, const ImageRecord& record) {
    prefs.SetString(WebAPIRequest::ImageRecordKey, Json::WriteJson(record));
}

// Forgets every stamp that is 7 days old, of any folder.
void ForgetAged(ImageRecord& record, DateTime now) {
    // Names are gathered first because erasing inside the loop over the map would invalidate the
    // iterator it stands on.
    std::vector<std::string> aged;
    for (const auto& [name, stamp] : record)
        if (IsAged(stamp, now)) aged.push_back(name);
    for (const std::string& name : aged) record.erase(name);
}

struct CachedFile {
    std::string name;
    fs::path path;
    fs::file_time_type written;
    uintmax_t size;
};

// The regular files of the folder in the listing's order.
std::vector<CachedFile> ListFiles(const fs::path& folder) {
    std::vector<CachedFile> files;
    std::error_code ec;
    // The error_code forms do not throw for file system errors; a folder that cannot be opened
    // gives an empty list, and a failure midway ends the walk with the files found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so that an entry which cannot be examined is skipped without ending
        // the walk.
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) continue;
        CachedFile file{it->path().filename().string(), it->path(), it->last_write_time(entryError),
                        it->file_size(entryError)};
        if (!entryError) files.push_back(std::move(file));
    }
    return files;
}

// Removing a file that is already gone sets no error, so the warning appears only for a real
// failure.
void RemoveFile(Engine& engine, const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) engine.log().Warning("Image cache: cannot delete " + path.string() + ": " + ec.message());
}

// Writes the bytes beside the file, then moves them over it, so that a file is either the old
// picture or the whole new one.
bool WriteWhole(Engine& engine, const fs::path& path, std::span<const uint8_t> bytes) {
    // The partial file lies in the same folder, so the rename stays within one file system. One
    // left behind by an interrupted run has no stamp, and ClearOldImageRecords deletes it as an
    // unknown file.
    fs::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing here flushes the buffer, so that a full disk shows in the stream's state before
        // the rename replaces the old picture.
        out.close();
        if (!out) {
            RemoveFile(engine, partial);
            engine.log().Warning("Image cache: cannot write " + path.string());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(partial, path, ec);
    if (ec) {
        RemoveFile(engine, partial);
        engine.log().Warning("Image cache: cannot write " + path.string() + ": " + ec.message());
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> ReadWhole(const fs::path& path) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size > MaxCachedFileBytes) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened, or that shrank after its size was taken, counts as
    // unreadable rather than giving a half-filled buffer.
    if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
    return bytes;
}

}  // namespace

// "pics/cat.png?v=2/x" is cut to "pics/cat.png", the last slash is at index 4, and the name is
// "cat.png". Text with no slash gives nothing, as does a name shorter than two characters, such as
// the empty one after "pics/".
std::optional<std::string> WebAPIRequest::ImageCacheFileName(std::string_view imageUrl) {
    // A query or a fragment is no part of the file's name (and may hold a "/").
    imageUrl = imageUrl.substr(0, imageUrl.find_first_of("?#"));
    const size_t slash = imageUrl.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view name = imageUrl.substr(slash + 1);
    if (name.size() < 2 || !IsSafeName(name)) return std::nullopt;
    return std::string(name);
}

void WebAPIRequest::SaveImageToCache(Engine& engine, std::string_view imageUrl, std::span<const uint8_t> bytes,
                                     std::string_view folder) {
    const WebApiServices& services = Services(engine);
    // Without preferences no stamp could be kept, and a file without a stamp is never loaded, so
    // nothing is written.
    if (bytes.empty() || !services.prefs) return;
    const std::optional<std::string> name = ImageCacheFileName(imageUrl);
    if (!name) return;
    const std::optional<fs::path> directory = FolderPath(engine, folder);
    if (!directory) return;
    EnsureFolder(engine, *directory);
    // The stamp is set only after the file is completely in place; a failed write leaves the
    // record as it was.
    if (!WriteWhole(engine, *directory / *name, bytes)) return;
    ImageRecord record = ReadRecord(engine, *services.prefs);
    record.insert_or_assign(*name, Now(engine, services));
    WriteRecord(*services.prefs, record);
}

std::optional<Platform::Texture2D> WebAPIRequest::LoadImageFromCache(Engine& engine, std::string_view imageUrl,
                                                                     std::string_view folder) {
    const WebApiServices& services = Services(engine);
    if (!services.prefs) return std::nullopt;
    const std::optional<std::string> name = ImageCacheFileName(imageUrl);
    if (!name) return std::nullopt;
    const std::optional<fs::path> directory = FolderPath(engine, folder);
    if (!directory) return std::nullopt;
    EnsureFolder(engine, *directory);
    ImageRecord record = ReadRecord(engine, *services.prefs);
    // The record decides: a file on disk without a stamp is a miss. Age is not tested here, so a
    // caller that wants aged pictures gone runs ClearOldImageRecords first.
    if (!record.contains(*name)) return std::nullopt;
    const fs::path path = *directory / *name;
    std::error_code ec;
    // A stamp can outlive its file, or belong to a file of the same name in another folder; both
    // are plain misses.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const std::optional<std::vector<uint8_t>> bytes = ReadWhole(path);
    if (!bytes) {
        engine.log().Warning("Image cache: cannot read " + path.string());
        return std::nullopt;
    }
    // Each successful read renews the stamp, so the seven days run from the last use and not from
    // the download.
    record.insert_or_assign(*name, Now(engine, services));
    WriteRecord(*services.prefs, record);
    // A picture the decoder cannot read stays the 2 by 2 texture it starts as.
    Platform::Texture2D texture(2, 2, Platform::TextureFormat::BGRA32, false);
    texture.filterMode = Platform::FilterMode::Bilinear;
    texture.LoadImage(*bytes);
    return texture;
}

void WebAPIRequest::ClearOldImageRecords(Engine& engine, std::string_view folder) {
    const WebApiServices& services = Services(engine);
    if (!services.prefs) return;
    const std::optional<fs::path> directory = FolderPath(engine, folder);
    if (!directory) return;
    ImageRecord record = ReadRecord(engine, *services.prefs);
    const DateTime now = Now(engine, services);
    // Returns before the record is written, so in this case aged stamps stay too.
    if (!EnsureFolder(engine, *directory)) return;
    for (const CachedFile& file : ListFiles(*directory)) {
        const auto found = record.find(file.name);
        // A file without a stamp could never be loaded again and would only take up space.
        if (found == record.end()) {
            RemoveFile(engine, file.path);
        } else if (IsAged(found->second, now)) {
            RemoveFile(engine, file.path);
            record.erase(file.name);
        }
    }
    // Also drops aged stamps whose files lie in other folders; those files go when their own
    // folder is cleared and they are found without a stamp.
    ForgetAged(record, now);
    WriteRecord(*services.prefs, record);
}

void WebAPIRequest::ClearOversizedImageRecords(Engine& engine, std::string_view folder) {
    const WebApiServices& services = Services(engine);
    if (!services.prefs) return;
    const std::optional<fs::path> directory = FolderPath(engine, folder);
    if (!directory) return;
    ImageRecord record = ReadRecord(engine, *services.prefs);
    const DateTime now = Now(engine, services);
    if (!EnsureFolder(engine, *directory)) return;
    std::vector<CachedFile> files = ListFiles(*directory);
    // Newest written first, so the oldest files are the ones that meet the limit. This goes by the
    // file's write time, not by the last use in the record; files of equal time keep the listing's
    // order.
    std::stable_sort(files.begin(), files.end(),
                     [](const CachedFile& a, const CachedFile& b) { return a.written > b.written; });
    int64_t kept = 0;
    for (const CachedFile& file : files) {
        // The clamp keeps an enormous size within int64_t for the cast and leaves headroom for the
        // sum below.
        const auto size = static_cast<int64_t>(std::min<uintmax_t>(file.size, INT64_MAX / 2));
        std::error_code ec;
        // With a limit of 100 and sizes 60, 50, 30: 60 is kept, 50 would make 110 and is deleted,
        // 30 makes 90 and is kept. A deleted file adds nothing to the total, so a smaller, older
        // one may still fit. Reaching the limit exactly also deletes.
        if (fs::exists(file.path, ec) && kept + size >= MAX_CACHE_FOLDER_SIZE) {
            RemoveFile(engine, file.path);
            record.erase(file.name);
        } else {
            kept += size;
        }
    }
    ForgetAged(record, now);
    WriteRecord(*services.prefs, record);
}

// The strings and the callback are taken by value so that the coroutine owns them across its wait;
// references could dangle by the time it resumes. The picture is downloaded from url, but cached
// under the file name taken from name.
Platform::Routine WebAPIRequest::FetchCachedPicture(Platform::Engine& engine, std::string url, std::string name,
                                                  std::string folder,
                                                  std::function<void(std::optional<Platform::Texture2D>)> done) {
    // Must come before the load, which would otherwise return an aged picture and renew its stamp.
    ClearOldImageRecords(engine, folder);
    std::optional<Platform::Texture2D> picture = LoadImageFromCache(engine, name, folder);
    if (!picture) {
        if (Platform::IHttpClient* http = Services(engine).http) {
            const std::shared_ptr<Platform::WebDownload> download = Platform::WebDownload::Get(*http, url);
            co_await Platform::WaitFor(download);
            Platform::Texture2D probe(1, 1);
            // Decoding into the probe first keeps an answer that is not a picture out of the
            // cache.
            if (!download->IsNetworkError() && !download->IsHttpError() && probe.LoadImage(download->Data())) {
                SaveImageToCache(engine, name, download->Data(), folder);
                picture = LoadImageFromCache(engine, name, folder);
                // A cache that cannot keep it (no writable folder) still shows the picture.
                if (!picture) picture = std::move(probe);
            }
        }
    }
    // Runs after the save so that the new file counts towards the limit. The picture is already in
    // memory, so deleting its file here does not affect it.
    ClearOversizedImageRecords(engine, folder);
    // Without an HTTP client, or after a failed download or undecodable data, the callback still
    // runs and gets an empty optional.
    if (done) done(std::move(picture));
}

}  // namespace Quarrystone::Drovn::Game

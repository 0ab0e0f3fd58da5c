#pragma once
// The engine's simple download: one GET whose whole body is kept, with the outcome as flags, for
// pictures and test downloads that a routine waits for:
//
//   std::shared_ptr<WebDownload> download = WebDownload::Get(http, url);
//   co_await WaitFor(download);
//   if (!download->IsNetworkError() && !download->IsHttpError()) Use(download->Data());
//
// It goes through the HTTP client's rules (verified TLS, plain http only to a loopback host, the
// size cap and the time-outs of HttpRequest). Dropping the last reference lets the request run
// out unheard.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/engine/routine.h"
#include "platform/net/http_client.h"

namespace Quarrystone::Platform {

class WebDownload final : public AsyncOperation {
    struct Key {};

public:
    static std::shared_ptr<WebDownload> Get(IHttpClient& http, std::string url);
    explicit WebDownload(Key) {}

    bool Done() const noexcept override { return done_; }
    // Ended without a response: a time-out, a refused address, a name, connect or TLS failure.
    bool IsNetworkError() const noexcept { return done_ && !response_; }
    // A response whose status is not 2xx.
    bool IsHttpError() const noexcept { return done_ && response_ && !(status_ >= 200 && status_ < 300); }
    long ResponseCode() const noexcept { return status_; }
    // Empty unless one of the two errors: "no response", or the status and its reason phrase.
    const std::string& Error() const noexcept { return error_; }
    // The body as bytes and as text.
    std::span<const uint8_t> Data() const noexcept {
        return {reinterpret_cast<const uint8_t*>(body_.data()), body_.size()};
    }
    const std::string& Text() const noexcept { return body_; }

private:
    void Complete(const HttpResponse* response);

    bool done_ = false;
    bool response_ = false;
    long status_ = 0;
    std::string error_;
    std::string body_;
};

}  // namespace Quarrystone::Platform

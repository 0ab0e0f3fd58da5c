/*
 * Sends one GET and stores its outcome: Get gives the client a callback holding the download
 * weakly, and Complete turns the response, or null, into the state behind the flags.
 */
#include "platform/net/web_download.h"

#include <utility>

namespace Quarrystone::Platform {

std::shared_ptr<WebDownload> WebDownload::Get(IHttpClient& http, std::string url) {
    auto download = std::make_shared<WebDownload>(Key{});
    HttpRequest request;
    request.url = std::move(url);
    request.method = "GET";
    std::weak_ptr<WebDownload> weak = download;
    http.Send(std::move(request), [weak](const HttpResponse* response) {
        if (auto live = weak.lock()) live->Complete(response);
    });
    return download;
}

void WebDownload::Complete(const HttpResponse* response) {
    done_ = true;
    if (!response) {
        // response_ stays false and status_ 0, which is how IsNetworkError and ResponseCode tell
        // this case.
        error_ = "no response";
        return;
    }
    response_ = true;
    status_ = response->status;
    body_ = response->body;
    if (!response->IsSuccess()) {
        error_ = "HTTP " + std::to_string(status_);
        if (!response->statusMessage.empty()) error_ += " " + response->statusMessage;
    }
}

}  // namespace Quarrystone::Platform

#pragma once
// The base of the server calls that must not overlap: one first-in, first-out queue for the
// whole application, at most one queued call on its way. While one is out the server buttons
// are off and the application controller counts it (its waiting display). When the call en
// route completes, the next waiting one leaves before the finished one's callback runs; a
// retried call goes to the back of the queue.

#include <deque>
#include <memory>

#include "server/web_api_request.h"

namespace Quarrystone::Drovn::Game {

class QueuedWebAPIRequest : public WebAPIRequest {
public:
    using WebAPIRequest::WebAPIRequest;

    WebRequest CreateNewRequest(std::string url, std::string method, RequestCallback callback,
                                double connectTimeout, double timeout) override;
    // Queues this call and sends the oldest waiting one if none is on its way.
    void SendRequest() override;
    bool HandleResponse(const WebRequest& request, const Platform::HttpResponse* response,
                        const RequestCallback& callback) override;

    static void ProcessQueue(Platform::Engine& engine);
    static bool requestEnroute(Platform::Engine& engine);
    static size_t QueuedCount(Platform::Engine& engine);

private:
    void SendQueueRequest();
};

}  // namespace Quarrystone::Drovn::Game

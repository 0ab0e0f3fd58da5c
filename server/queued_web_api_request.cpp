/*
 * Runs server calls one at a time through a first-in, first-out queue held per engine. Sending
 * adds the call at the back and starts the front one if nothing is on its way; handling a response
 * clears the busy flag and starts the next. The queue shares ownership of a waiting call, so a
 * caller may drop its own pointer after sending.
 */
#include "server/queued_web_api_request.h"

#include <stdexcept>

namespace Quarrystone::Drovn::Game {
namespace {

struct QueueState {
    bool requestEnroute = false;
    std::deque<std::shared_ptr<QueuedWebAPIRequest>> queuedRequests;
};

QueueState& Queue(Platform::Engine& engine) { return engine.Statics<QueueState>(); }

}  // namespace

WebRequest QueuedWebAPIRequest::CreateNewRequest(std::string url, std::string method, RequestCallback callback,
                                                 double connectTimeout, double timeout) {
    return WebAPIRequest::CreateNewRequest(std::move(url), std::move(method), std::move(callback), connectTimeout,
                                           timeout);
}

void QueuedWebAPIRequest::SendRequest() {
    // Offline it never joins the queue.
    if (RefusedOffline()) return;
    // Refused before it joins the queue, which would otherwise stay busy for good.
    if (!Services(engine()).http) throw std::logic_error("server call sent without an HTTP client");
    // shared_from_this requires that the call is already owned by a shared_ptr; one made on the
    // stack would throw here.
    Queue(engine()).queuedRequests.push_back(std::static_pointer_cast<QueuedWebAPIRequest>(shared_from_this()));
    ProcessQueue(engine());
}

void QueuedWebAPIRequest::ProcessQueue(Platform::Engine& engine) {
    QueueState& queue = Queue(engine);
    if (queue.requestEnroute || queue.queuedRequests.empty()) return;
    std::shared_ptr<QueuedWebAPIRequest> next = std::move(queue.queuedRequests.front());
    queue.queuedRequests.pop_front();
    // Set before the send, so that a nested ProcessQueue during it returns at the check above
    // instead of starting a second call.
    queue.requestEnroute = true;
    next->SendQueueRequest();
    if (IServerButtons* buttons = Services(engine).buttons) buttons->DisableServerButtons(next->request.url());
}

bool QueuedWebAPIRequest::requestEnroute(Platform::Engine& engine) { return Queue(engine).requestEnroute; }

size_t QueuedWebAPIRequest::QueuedCount(Platform::Engine& engine) { return Queue(engine).queuedRequests.size(); }

void QueuedWebAPIRequest::SendQueueRequest() {
    if (IServerCallHost* host = Services(engine()).host) host->StartQueuedRequest();
    WebAPIRequest::SendRequest();
}

bool QueuedWebAPIRequest::HandleResponse(const WebRequest& request, const Platform::HttpResponse* response,
                                         const RequestCallback& callback) {
    Platform::Engine& eng = engine();
    const WebApiServices& services = Services(eng);
    if (services.host) services.host->EndQueuedRequest();
    if (services.buttons) services.buttons->EnableServerButtons();
    // Cleared before the base handler, so a call sent from inside it can start the queue. With B
    // waiting and A sent again there, the queue is B, A and B leaves at once; the ProcessQueue
    // below then finds the flag set and returns.
    Queue(eng).requestEnroute = false;
    const bool result = WebAPIRequest::HandleResponse(request, response, callback);
    if (!Queue(eng).queuedRequests.empty()) ProcessQueue(eng);
    return result;
}

}  // namespace Quarrystone::Drovn::Game

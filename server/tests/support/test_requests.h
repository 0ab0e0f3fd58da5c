#pragma once
// Request classes for tests, shaped like the real ones: Send builds the URL under the API base,
// sets the mode, adds the fields and sends; the callback records what it got.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/queued_web_api_request.h"
#include "server/tests/support/server_test_fixture.h"

namespace Quarrystone::Drovn::Game::Testing {

struct CallSpec {
    std::string path;   // below the API base
    std::string method = "GET";
    WebRequestErrorHandling mode = WebRequestErrorHandling::FireAndForget;
    std::vector<std::pair<std::string, std::string>> fields{};
    double timeout = 20;
    bool withCallback = true;
};

struct CallResult {
    int callbacks = 0;
    long lastStatus = 0;
    std::string lastBody;
};

template <class Base>
class TestRequest final : public Base {
public:
    TestRequest(Platform::Engine& engine, Journal& journal, std::string name)
        : Base(engine), journal_(journal), name_(std::move(name)) {}

    void Send(const CallSpec& spec) {
        this->errorBehavior = spec.mode;
        RequestCallback callback;
        if (spec.withCallback) callback = this->BindCallback(&TestRequest::onRequestFinished);
        this->request = this->CreateNewRequest(WebAPIRequest::serverPaths(this->engine()).APIUrl + spec.path, spec.method,
                                               std::move(callback), 5, spec.timeout);
        for (const auto& [name, value] : spec.fields) this->AddPostData(this->request, name, value);
        this->SendRequest();
    }

    void onRequestFinished(const WebRequest&, const Platform::HttpResponse* response) {
        ++result.callbacks;
        result.lastStatus = response->status;
        result.lastBody = response->body;
        journal_.push_back("callback " + name_);
    }

    CallResult result;

private:
    Journal& journal_;
    std::string name_;
};

using DirectRequest = TestRequest<WebAPIRequest>;
using QueuedRequest = TestRequest<QueuedWebAPIRequest>;

}  // namespace Quarrystone::Drovn::Game::Testing

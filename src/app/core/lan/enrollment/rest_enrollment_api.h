#pragma once

#include <memory>

namespace zarvo {

class HttpRestClient;

// The store network's channel to the back-end, over the shared REST client
// (requests go through HttpDelegate). Enrolment, renewal and fetching the
// expected master are what it is for; this system makes none of those calls.
class RestEnrollmentApi {
public:
    explicit RestEnrollmentApi(std::shared_ptr<HttpRestClient> client) : m_client(std::move(client)) {}

    [[nodiscard]] const std::shared_ptr<HttpRestClient>& client() const { return m_client; }

private:
    std::shared_ptr<HttpRestClient> m_client;
};

} // namespace zarvo

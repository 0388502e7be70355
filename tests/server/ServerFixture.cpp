/*
 * Runs the service inside the test's own process, behind a real socket. SetUp picks a database URL
 * and opens it twice, once for the service's store and once for Sql, which looks at the tables
 * without going through HTTP. StartService mounts the service on an HTTP server that a background
 * thread serves, and Send and NewPlayer talk to it over loopback. Teardown runs the other way: the
 * thread is joined before the server and the service go, and the database handles close last.
 */
#include "server/ServerFixture.h"

#include <atomic>

namespace mr::testing {

namespace fs = std::filesystem;

// Static, so the tests of one process share it: the first PostgreSQL test that isn't skipped
// starts it, and it lives until the process ends.
std::unique_ptr<PgCluster> ServerTest::cluster_;

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

void ServerTest::SetUp() {
    static std::atomic<int> count{0};
    // The process id keeps parallel test processes apart and the counter keeps tests of one
    // process apart: the second test of process 4211 gets mr-server-test-4211-2. A folder left by
    // an earlier process with the same id is cleared first.
    dir_ = fs::temp_directory_path() /
           ("mr-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (GetParam() == Backend::Sqlite) {
        url_ = "sqlite:" + (dir_ / "service.db").string();
    } else {
        // The skip returns from SetUp with the store and server still null; TearDown still runs
        // and copes with that.
        if (PgCluster::BinDir().empty())
            GTEST_SKIP() << "PostgreSQL 15 is not installed: the PostgreSQL cases are left out";
        // One cluster per test process, a new database per test.
        if (!cluster_) cluster_ = PgCluster::Start();
        url_ = cluster_->NewDatabase();
    }
    store_ = std::make_unique<server::Store>(server::OpenDatabase(url_));
    look_ = server::OpenDatabase(url_, 1);
    StartService(DefaultOptions());
}

void ServerTest::TearDown() {
    StopService();
    look_.reset();
    store_.reset();
    // With an error code, a folder that cannot be removed does not throw out of the teardown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

server::ServiceOptions ServerTest::DefaultOptions() {
    server::ServiceOptions o;
    // Reads the member at each call, so a test that adds to clockMs_ moves the service's time
    // without a restart.
    o.nowMs = [this] { return clockMs_; };
    return o;
}

void ServerTest::StartService(server::ServiceOptions options) {
    // Makes a second call possible: assigning to a thread that is still joinable would end the
    // process. The store is left alone, so players made before a restart are still there.
    StopService();
    service_ = std::make_unique<server::Service>(*store_, std::move(options));
    http_ = std::make_unique<httplib::Server>();
    service_->Mount(*http_);
    // Bound and listening before the thread starts: a request sent now waits in the backlog.
    port_ = http_->bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    // stop() ends only a server that runs: wait for it to take over the socket.
    while (!http_->is_running()) std::this_thread::yield();
}

void ServerTest::StopService() {
    if (http_) http_->stop();
    // The join comes before the resets because the thread is still inside http_ until
    // listen_after_bind returns. Both checks make a repeated call, or one before any start, do
    // nothing.
    if (thread_.joinable()) thread_.join();
    http_.reset();
    service_.reset();
}

Reply ServerTest::Send(const std::string& method, const std::string& path, const std::string& body,
                       const std::string& token, const httplib::Headers& extra) {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(120, 0);
    httplib::Headers headers = extra;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    // Anything but GET and POST goes out as PUT, and a GET drops the body.
    httplib::Result r = method == "GET"    ? client.Get(path, headers)
                        : method == "POST" ? client.Post(path, headers, body, "application/json")
                                           : client.Put(path, headers, body, "application/json");
    Reply out;
    if (!r) {
        ADD_FAILURE() << method << " " << path << ": no answer (" << httplib::to_string(r.error()) << ")";
        return out;
    }
    out.status = r->status;
    out.headers = r->headers;
    // Without exceptions, a body that does not parse comes back as a discarded value, which the
    // check below reports along with the text.
    out.body = nlohmann::json::parse(r->body, nullptr, false);
    EXPECT_FALSE(out.body.is_discarded())
        << method << " " << path << " answered what is not JSON: " << r->body;
    return out;
}

NewPlayerReply ServerTest::NewPlayer(const std::string& name) {
    // Without a name the body is left out altogether, so the service makes one up; a name field
    // that is there but empty would be refused.
    const Reply r = Send("POST", "/v1/players", name.empty() ? "" : nlohmann::json{{"name", name}}.dump());
    EXPECT_EQ(r.status, 201) << r.body.dump();
    if (r.status != 201) return {};
    return {r.body["id"], r.body["token"], r.body["name"]};
}

server::SqlRows ServerTest::Sql(const std::string& query, const std::vector<server::SqlValue>& params) {
    server::SqlRows rows;
    look_->Transact([&](server::SqlTransaction& tx) { rows = tx.Query(query, params); });
    return rows;
}

}  // namespace mr::testing

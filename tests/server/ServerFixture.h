#pragma once
// The service on a real HTTP server on loopback, over a real database: a SQLite file in a
// temporary folder, or a PostgreSQL the test starts itself (PgCluster).
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "server/PgCluster.h"
#include "server/Service.h"
#include "server/Store.h"

namespace mr::testing {

struct Reply {
    int status = 0;
    nlohmann::json body;
    httplib::Headers headers;
};

struct NewPlayerReply {
    std::string id, token, name;
};

// The database a parameterised server test runs on.
enum class Backend { Sqlite, Postgres };
std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

class ServerTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the service with these options over the test's database (SetUp starts it with the
    // defaults and the test's clock; a test that wants other limits calls it again).
    void StartService(server::ServiceOptions options);
    void StopService();
    server::ServiceOptions DefaultOptions();

    Reply Send(const std::string& method, const std::string& path, const std::string& body = "",
               const std::string& token = "", const httplib::Headers& extra = {});
    NewPlayerReply NewPlayer(const std::string& name = "");
    // A second connection to the test's database, to look at what the service stored.
    server::SqlRows Sql(const std::string& query, const std::vector<server::SqlValue>& params = {});

    std::string url_;
    int64_t clockMs_ = 1'800'000'000'000;
    std::unique_ptr<server::Store> store_;
    std::unique_ptr<server::Service> service_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    int port_ = 0;

  private:
    std::filesystem::path dir_;
    std::unique_ptr<server::SqlDatabase> look_;
    static std::unique_ptr<PgCluster> cluster_;
};

}  // namespace mr::testing

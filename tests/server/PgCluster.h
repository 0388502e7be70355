#pragma once
#include <memory>
#include <string>
#include <vector>

namespace mr::testing {

// A PostgreSQL 15 of the test's own: initdb and pg_ctl in a temporary folder, reached only through
// a Unix socket in that folder (mode 0700), and removed at the end. As root (CI), the cluster runs
// as `nobody`, since PostgreSQL refuses to run as root.
class PgCluster {
  public:
    // The folder of PostgreSQL's programs; empty when PostgreSQL 15 is not installed.
    static std::string BinDir();
    // Starts a new cluster; throws with PostgreSQL's log when it does not start.
    static std::unique_ptr<PgCluster> Start();
    ~PgCluster();
    // postgresql:// address of a new, empty database of this cluster.
    std::string NewDatabase();
    const std::string& Folder() const { return dir_; }

  private:
    PgCluster() = default;
    std::string dir_;
    bool asNobody_ = false;
    int databases_ = 0;
};

// Runs a program (argv[0] a path) and waits for it; its output goes to `log` (appended). The
// exit status, or -1 when it could not start.
int RunProgram(const std::vector<std::string>& argv, const std::string& log);

}  // namespace mr::testing

#include "server/PgCluster.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <pqxx/pqxx>

namespace mr::testing {

namespace fs = std::filesystem;

int RunProgram(const std::vector<std::string>& argv, const std::string& log) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string PgCluster::BinDir() {
    const std::string dir = "/usr/lib/postgresql/15/bin";
    return fs::exists(dir + "/initdb") && fs::exists(dir + "/pg_ctl") ? dir : std::string();
}

namespace {
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

std::unique_ptr<PgCluster> PgCluster::Start() {
    const std::string bin = BinDir();
    if (bin.empty()) throw std::runtime_error("PostgreSQL 15 is not installed");
    std::unique_ptr<PgCluster> c(new PgCluster());
    std::string pattern = (fs::temp_directory_path() / "mr-pg-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    c->dir_ = pattern;
    c->asNobody_ = ::geteuid() == 0;
    if (c->asNobody_) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody || ::chown(c->dir_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
            throw std::runtime_error("cannot hand " + c->dir_ + " to the user nobody");
    }
    const std::string log = c->dir_ + "/setup.log";
    const auto run = [&](std::vector<std::string> argv) {
        if (c->asNobody_)
            argv.insert(argv.begin(),
                        {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"});
        return RunProgram(argv, log);
    };
    // Only this folder's owner reaches the socket, so trusting local connections lets in no one
    // else, and the test needs no password.
    if (run({bin + "/initdb", "-D", c->dir_ + "/data", "-U", "mergeroll", "--auth=trust", "-E", "UTF8",
             "--no-sync", "--no-instructions"}) != 0 ||
        run({bin + "/pg_ctl", "-D", c->dir_ + "/data", "-l", c->dir_ + "/server.log", "-w", "-t", "60", "-o",
             "-c listen_addresses= -c unix_socket_directories=" + c->dir_ +
                 " -c unix_socket_permissions=0700",
             "start"}) != 0)
        throw std::runtime_error("PostgreSQL did not start:\n" + ReadAll(log) +
                                 ReadAll(c->dir_ + "/server.log"));
    return c;
}

PgCluster::~PgCluster() {
    if (dir_.empty()) return;
    std::vector<std::string> argv = {BinDir() + "/pg_ctl", "-D", dir_ + "/data", "-m",
                                     "immediate",          "-w", "stop"};
    if (asNobody_)
        argv.insert(argv.begin(),
                    {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"});
    RunProgram(argv, dir_ + "/setup.log");
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

std::string PgCluster::NewDatabase() {
    const std::string name = "t" + std::to_string(++databases_);
    const std::string admin = "postgresql:///postgres?host=" + dir_ + "&user=mergeroll";
    pqxx::connection conn(admin);
    // CREATE DATABASE runs outside a transaction; the name is the test's own counter.
    pqxx::nontransaction(conn).exec("CREATE DATABASE " + name);
    return "postgresql:///" + name + "?host=" + dir_ + "&user=mergeroll";
}

}  // namespace mr::testing

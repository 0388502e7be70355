#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace mr::testing {

// mergeroll-server as its own process, as play.sh and a deployment start it.
class ServerProcess {
  public:
    // Starts it with these arguments after --port 0 and waits for its "listening on" line; port()
    // is 0 when it exited instead (its output is then in Output()).
    explicit ServerProcess(const std::vector<std::string>& args);
    ~ServerProcess();
    int port() const { return port_; }
    // kill -9, and waits for it to be gone.
    void Kill();
    // SIGTERM; the exit status.
    int Stop();
    const std::string& Output() const { return output_; }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string output_;
};

}  // namespace mr::testing

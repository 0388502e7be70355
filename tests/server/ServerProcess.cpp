/*
 * Runs the server program as a child process with its standard output and error joined in one
 * pipe. The constructor reads that pipe until a line gives the port, or until the child's end
 * closes because it exited. Kill and Stop signal the child and wait for it, then set pid_ to -1,
 * so it is reaped once and no later signal goes to a process that reused the id.
 */
#include "server/ServerProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace mr::testing {

ServerProcess::ServerProcess(const std::vector<std::string>& args) {
    std::vector<std::string> all = {MR_SERVER_PATH, "--port", "0"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of all, which must not change or go away before execv.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // Its first line says where it listens (or why it cannot); the read waits on the process.
    char c;
    std::string line;
    while (::read(out[0], &c, 1) == 1) {
        if (c == '\n') {
            output_ += line + "\n";
            if (std::sscanf(line.c_str(), "listening on %*[^:]:%d", &port_) == 1) break;
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    output_ += line;
    ::close(out[0]);
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) Kill();
}

void ServerProcess::Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    // A signal to the test process can interrupt the wait, which is then simply repeated.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

int ServerProcess::Stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    // A child ended by a signal gives -1, the same as no child at all.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace mr::testing

#pragma once
// One drovn-client process of the tests, its standard output and error in files of a folder: it
// can be polled, signalled and is killed when the test ends before it does.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/drovn_client/tests/support/online_answers.h"

extern char** environ;

namespace Quarrystone::Drovn::Tools::Testing {

class ClientProcess {
public:
    // `arguments` after the program's name; `environment` (NAME=value) on top of the test's own.
    ClientProcess(const std::filesystem::path& folder, const std::string& name, std::vector<std::string> arguments,
                  const std::vector<std::string>& environment = {})
        : out_(folder / (name + ".out")), err_(folder / (name + ".err")) {
        std::vector<std::string> args = {DROVN_CLIENT_PROGRAM};
        args.insert(args.end(), arguments.begin(), arguments.end());
        // The test's environment less what `environment` sets anew (the first of a name counts).
        std::vector<std::string> env = environment;
        for (char** e = environ; *e; ++e) {
            const std::string_view entry(*e);
            bool replaced = false;
            for (const std::string& set : environment)
                replaced = replaced || entry.substr(0, entry.find('=') + 1) == set.substr(0, set.find('=') + 1);
            if (!replaced) env.emplace_back(entry);
        }
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&files, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv, envp;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~ClientProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    // True once the process has ended.
    bool Poll() {
        if (exited_ || pid_ <= 0) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        exited_ = true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }
    void Signal(int signal) const {
        if (pid_ > 0 && !exited_) kill(pid_, signal);
    }
    int code() const { return code_; }
    std::string out() const { return ReadFile(out_); }
    std::string err() const { return ReadFile(err_); }

private:
    std::filesystem::path out_, err_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int code_ = -1;
};

}  // namespace Quarrystone::Drovn::Tools::Testing

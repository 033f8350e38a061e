#pragma once
// The loopback tests' second player: a forked copy of the test process that waits for the
// host's port on a pipe, runs its part and exits with its result. The port is the one the
// host's socket got from the system.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/World.h"
#include "platform/net/NetManager.h"

// Runs frames (the pump goes with them) until `done` holds or `seconds` of real time pass.
inline bool RunUntil(const std::function<bool()>& done, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        platform::World::Step(platform::Time::kFixedDelta);
        if (done()) return true;
        usleep(1000);
    }
    return false;
}

class JoinerProcesses {
public:
    JoinerProcesses() = default;
    JoinerProcesses(const JoinerProcesses&) = delete;
    JoinerProcesses& operator=(const JoinerProcesses&) = delete;
    ~JoinerProcesses() { KillAll(); }

    // Forks a joiner that waits for the port, runs `body` with it and exits with its result.
    pid_t Start(const std::function<int(std::uint16_t port)>& body) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[1]);
            std::uint16_t port = 0;
            if (read(fds[0], &port, sizeof port) != sizeof port) _exit(90);
            const int result = body(port);
            platform::NetManager::Stop();
            _exit(result);
        }
        close(fds[0]);
        _pipes.push_back(fds[1]);
        _children.push_back(pid);
        return pid;
    }

    // Hands the port to every joiner started since the last call.
    void TellPort(std::uint16_t port) {
        for (int fd : _pipes) {
            EXPECT_EQ(write(fd, &port, sizeof port), static_cast<ssize_t>(sizeof port));
            close(fd);
        }
        _pipes.clear();
    }

    // Keeps the host pumping until the joiner ends; its exit code, or -1 when it did not end.
    int WaitFor(pid_t pid, double seconds) {
        int status = 0;
        const bool ended = RunUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds);
        if (!ended) {
            Kill(pid);
            return -1;
        }
        std::erase(_children, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }

    void Kill(pid_t pid) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        std::erase(_children, pid);
    }

    void KillAll() {
        for (pid_t pid : std::vector<pid_t>(_children)) Kill(pid);
        for (int fd : _pipes) close(fd);
        _pipes.clear();
    }

private:
    std::vector<pid_t> _children;
    std::vector<int> _pipes;
};

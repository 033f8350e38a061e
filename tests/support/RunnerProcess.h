/*
 * Runs the BATTLE_RUNNER_PATH program through the shell and returns its exit code and both output
 * streams as text. Each Run waits for the child, then reads back two files in the test's folder,
 * which the next Run overwrites.
 */
#pragma once
// The headless battle runner as a child process, its output kept in a scratch folder of the
// test's own.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifndef BATTLE_RUNNER_PATH
#error "BATTLE_RUNNER_PATH must name the battle_runner executable"
#endif

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RunnerFixture : public ::testing::Test {
protected:
    explicit RunnerFixture(std::string folderPrefix) : _folderPrefix(std::move(folderPrefix)) {}

    void SetUp() override {
        // One counter serves all fixtures derived from this class, so with the process id each
        // test gets its own folder: prefix "run-" in process 41 gives "run-41-1", then "run-41-2".
        static int counter = 0;
        _dir = std::filesystem::temp_directory_path() /
               (_folderPrefix + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }

    // The runner with `args` (a shell fragment): its exit code and what it wrote.
    RunResult Run(const std::string& args) const {
        const std::filesystem::path out = _dir / "out.txt", err = _dir / "err.txt";
        // The paths are in single quotes and must not contain one; args is left bare so the shell
        // splits it into words.
        const std::string command = std::string("'") + BATTLE_RUNNER_PATH + "' " + args + " >'" +
                                    out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code itself. -1 means there was no
        // normal exit to decode.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
    }

    const std::filesystem::path& Dir() const { return _dir; }

private:
    std::string _folderPrefix;
    std::filesystem::path _dir;
};

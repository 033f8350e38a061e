#pragma once
// A clean world and a private assets folder for every test: data files written with Write()
// go to a fresh temporary folder that Resources reads instead of the game's assets.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data/Resources.h"
#include "support/WorldFixture.h"

class AssetsFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        static int counter = 0;
        _savedRoot = platform::Resources::AssetsRoot();
        _root = std::filesystem::temp_directory_path() /
                ("game-assets-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
        platform::Resources::SetAssetsRoot(_root.string());
    }

    void TearDown() override {
        WorldFixture::TearDown();
        platform::Resources::SetAssetsRoot(_savedRoot);
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

    // Writes `text` to <assets>/<relativePath>, creating folders on the way.
    void Write(const std::string& relativePath, const std::string& text) const {
        std::filesystem::path file = _root / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // A template file: Template("Units/Archer", ...) is resources/Units/Archer.json.
    void Template(const std::string& path, const std::string& text) const {
        Write("resources/" + path + ".json", text);
    }

    std::string FileOf(const std::string& templatePath) const {
        return platform::Resources::AssetsRoot() + "/resources/" + templatePath + ".json";
    }

private:
    std::filesystem::path _root;
    std::string _savedRoot;
};

/*
 * Turns sound names into rendered clips and keeps them for the current assets folder.
 * AudioClip::Load throws on a bad name or recipe, while LoadClipOrNull wraps it for callers that
 * want null and a single log line instead. Both share one cache, which empties itself when the
 * assets root changes.
 */
#include <filesystem>
#include <map>
#include <set>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioRecipe.h"
#include "platform/audio/AudioSynth.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"

namespace platform {
namespace {

struct ClipCache {
    std::string root;  // the assets folder the clips were read from
    std::map<std::string, AudioClipPtr, std::less<>> clips;
    std::set<std::string, std::less<>> failed;  // names whose error has been logged
};

// The cache of the current assets folder: tests point Resources at folders of their own.
ClipCache& Cache() {
    static ClipCache cache;
    if (cache.root != Resources::AssetsRoot()) {
        cache.clips.clear();
        cache.failed.clear();
        cache.root = Resources::AssetsRoot();
    }
    return cache;
}

std::string RecipeFile(std::string_view name) {
    return Resources::AssetsRoot() + "/sounds/" + std::string(name) + ".json";
}

// Refuses a leading slash and two dots in a row anywhere, so "hits/sword" passes but "../sword"
// and even "a..b" do not.
void CheckName(std::string_view name) {
    if (name.empty()) throw LoadError("AudioClip::Load: no sound name given");
    const bool climbs = name.front() == '/' || name.find("..") != std::string_view::npos;
    if (climbs) {
        throw LoadError("sound \"" + std::string(name) +
                        "\": names a file outside assets/sounds");
    }
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _samples(std::move(samples)) {}

AudioClipPtr AudioClip::Load(std::string_view name) {
    ClipCache& cache = Cache();
    // Looked up before the name is checked: only names that passed the check get into the cache.
    if (auto it = cache.clips.find(name); it != cache.clips.end()) return it->second;
    CheckName(name);
    const std::string file = RecipeFile(name);
    if (!std::filesystem::is_regular_file(file)) throw LoadError(file + ": no such sound recipe");
    // A recipe that throws here leaves no entry behind, so a later Load reads the file again.
    auto clip = std::make_shared<const AudioClip>(std::string(name),
                                                  audio::Render(audio::ReadRecipe(file)));
    cache.clips.emplace(std::string(name), clip);
    return clip;
}

// The failed names go too, so a repaired recipe gets another try and a broken one is logged again.
void AudioClip::ClearCache() {
    Cache().clips.clear();
    Cache().failed.clear();
}

namespace audio {

// A failed name gives null without touching the disk until the cache is cleared or the root
// changes. Only LoadError is handled; other exceptions pass through.
AudioClipPtr LoadClipOrNull(std::string_view name) {
    ClipCache& cache = Cache();
    if (auto it = cache.clips.find(name); it != cache.clips.end()) return it->second;
    if (cache.failed.contains(name)) return nullptr;
    try {
        return AudioClip::Load(name);
    } catch (const LoadError& e) {
        cache.failed.emplace(name);
        Log::Error(std::string("Audio: ") + e.what());
        return nullptr;
    }
}

}  // namespace audio
}  // namespace platform

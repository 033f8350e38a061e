#pragma once
// Scenes by name and by index (the order of assets/scenes/scenes.json). A load asked for
// during a frame takes effect at the end of that frame: every object not kept across loads
// is destroyed, level time restarts and the scene file's objects are created in file order,
// so they also start in file order.
#include <string>
#include <vector>

namespace platform {

class SceneManager {
public:
    // False (and logged) when there is no such scene: nothing is loaded then.
    static bool LoadScene(const std::string& name);
    static bool LoadScene(int index);
    // Loads at once (the boot of the executable and tests).
    static void LoadSceneNow(const std::string& name);
    static const std::string& ActiveSceneName();
    static int ActiveSceneIndex();
    static const std::vector<std::string>& SceneNames();
    static bool HasPendingLoad();
    // Called by the world at the end of a frame.
    static void ProcessPendingLoad();
};

}  // namespace platform

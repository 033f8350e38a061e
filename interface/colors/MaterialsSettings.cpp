/*
 * Publishes the scene's table through Instance and answers both lookups through one bounds-checked
 * helper. The results point into the vectors themselves, so they hold only until the vector
 * changes; null means the table is empty.
 */
#include "interface/colors/MaterialsSettings.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

namespace {

// A stored index from an older or edited table must not read past the end; each bad index is
// logged once, not once per unit.
template <class T>
const T* EntryOrFirst(const std::vector<T>& entries, int index, const char* table) {
    // Has to come first, as front() below needs at least one entry.
    if (entries.empty()) return nullptr;
    // With 4 entries, 0 to 3 pass; 4 or -2 falls through to entry 0.
    if (index >= 0 && index < static_cast<int>(entries.size())) return &entries[index];
    // Each entry type gets its own copy, so colours and sprite names remember their bad indices
    // apart.
    static int lastLogged = -1;
    if (index != lastLogged) {
        lastLogged = index;
        Log::Warning("MaterialsSettings: colour " + std::to_string(index) + " is not in " + table +
                     " (" + std::to_string(entries.size()) + " entries); using colour 0");
    }
    return &entries.front();
}

}  // namespace

void MaterialsSettings::Register() {
    TypeRegistry::Register<MaterialsSettings>("MaterialsSettings")
        .Field("Materials", &MaterialsSettings::Materials)
        .Field("LightSaberSprites", &MaterialsSettings::LightSaberSprites)
        .Field("EnemyMaterial", &MaterialsSettings::EnemyMaterial)
        .Field("ButtonCharacterMainColors", &MaterialsSettings::ButtonCharacterMainColors)
        .Field("ButtonCharacterSwordColors", &MaterialsSettings::ButtonCharacterSwordColors);
}

void MaterialsSettings::Start() { Instance = this; }

const Color* MaterialsSettings::MaterialAt(int index) const {
    return EntryOrFirst(Materials, index, "Materials");
}

const std::string* MaterialsSettings::LightSaberSpriteAt(int index) const {
    return EntryOrFirst(LightSaberSprites, index, "LightSaberSprites");
}

#pragma once
// Object templates and scenes are JSON files under assets/. A template is loaded by resource
// path ("Units/Archer" is assets/resources/Units/Archer.json) and may extend a base template.
//
// Template file:
//   { "extends": "Units/BaseMelee",            optional base template, merged field by field
//     "name": "Archer", "tag": "Knight", "layer": 0, "active": true,
//     "position": [0,0,0], "rotation": [0,90,0] (Euler degrees), "scale": [1,1,1],
//     "components": { "Character": { "lives": 100, "weapon": "Bow" },    by registered type
//                     "archer": { "arrow": "Game/Arrow" } },
//     "children": [ { "name": "Bow", ... } ] }   children merge with the base's by name
// Field values: numbers, booleans, strings, [x,y,z] vectors, [x,y,z] Euler or [x,y,z,w]
// rotations, [r,g,b(,a)] colours, enum value names, template resource paths, and for object
// and component references the path of an object inside the same file ("Canvas/Gold", the
// root itself is "."). Lists are JSON arrays of these; null is no object or no template.
// Every key is optional; an unnamed root takes the last part of its path ("Archer"). A derived
// file's values override the base's, its components merge with the base's per type and per
// field (a list is replaced whole), its children merge with the base child of the same name
// and the others are appended. Unknown keys, types and fields are load errors.
//
// Scene file (assets/scenes/<Name>.json): { "objects": [ <object or {"template": path, ...
// overrides}> ... ] }, where references are paths from a top-level object's name. A template
// entry may override name, tag, layer, active, position, rotation, scale and component
// fields (a component the template lacks is added); its own references stay in its copy.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace platform {

class Template;  // a parsed, checked object tree
using TemplatePtr = std::shared_ptr<const Template>;

// A broken data file: the message names the file and the field, e.g.
// "assets/resources/Units/Archer.json: components.Character.lives: expected a number".
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Creating from no template: ends the caller's current step.
class MissingTemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Resources {
public:
    // The template at `path`, or null when no template file is there. Throws LoadError when
    // the file exists but is broken. Parsed templates are cached.
    static TemplatePtr Load(std::string_view path);
    static bool Exists(std::string_view path);
    // assets/ folder; GAME_ASSETS_DIR at build time, overridable for tests and installs.
    // Changing it empties the cache.
    static void SetAssetsRoot(std::string root);
    static const std::string& AssetsRoot();
    static void ClearCache();
};

// Creates a copy of the template as a new top-level object. With no position and rotation the
// template's own transform is kept. Throws MissingTemplateError when `source` is null.
GameObject* Instantiate(const TemplatePtr& source);
GameObject* Instantiate(const TemplatePtr& source, Vec3 position, Quat rotation);

}  // namespace platform

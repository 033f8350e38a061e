#pragma once
// Private to the data loader (Resources.cpp, SceneManager.cpp and their helpers); game code
// uses Resources.h. An object plan is a parsed, checked object tree from a template or a
// scene file, ready to be built into scene objects any number of times.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/Resources.h"

namespace platform {

namespace plan {

// An object of the same plan, by index; -1 is no object (a null reference in the file).
struct NodeRef {
    int node = -1;
};
// A template by resource path; empty is no template.
struct TemplatePath {
    std::string path;
};
// One checked value. Enum values are held as their index; the field's kind says which
// alternative is in use. A method binding is held as four values one after the other: the
// target (NodeRef), the component type name and the method name (strings), and its argument
// (a string, or false when it has none).
using Value = std::variant<int, float, bool, std::string, Vec3, Quat, Color, NodeRef,
                           TemplatePath, Vec2>;

struct FieldSetting {
    std::string field;          // registered field name
    std::vector<Value> values;  // one value, or a list member's items
};

struct ComponentPlan {
    const TypeInfo* type = nullptr;  // stable: the registry never frees a TypeInfo
    std::vector<FieldSetting> fields;

    FieldSetting& SettingFor(const std::string& field);
};

struct ObjectPlan {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    int parent = -1;  // index of the parent in the plan; -1 for a top-level object
    std::vector<ComponentPlan> components;

    ComponentPlan* FindComponent(const TypeInfo* type);
};

// Objects in pre-order: a parent always comes before its children.
struct TreePlan {
    std::vector<ObjectPlan> objects;

    // Index of the child of `parent` (-1: among top-level objects) named `name`, or -1.
    int FindChild(int parent, const std::string& name) const;
    // Appends `other`'s objects, the top-level ones under `parent`, renumbering its
    // references. Returns the index of `other`'s first object.
    int Append(const TreePlan& other, int parent = -1);
};

// Builds scene objects from a plan. Everything that can fail (templates named by fields
// that are gone, fields that re-registration removed) fails in Prepare, before any object
// exists; Create then builds the objects without callbacks and Activate brings them into
// play.
class PlanBuilder {
public:
    // `file` names the plan's data file in error messages.
    PlanBuilder(const TreePlan& plan, std::string file);

    void Prepare();
    // The top-level objects, in plan order.
    std::vector<GameObject*> Create();
    void Activate(const std::vector<GameObject*>& roots);

private:
    void CreateComponents();
    void WriteFields();
    void Write(const FieldInfo& field, void* member, const std::vector<Value>& values) const;
    void WriteComponentRefs(const FieldInfo& field, void* member,
                            const std::vector<Value>& values) const;
    void WriteBindings(void* member, bool isList, const std::vector<Value>& values) const;
    const TemplatePtr& TemplateAt(const std::string& path) const;

    const TreePlan& _plan;
    std::string _file;
    bool _prepared = false;
    std::map<std::string, TemplatePtr> _templates;  // every template a field names
    std::vector<GameObject*> _objects;              // by plan index
    std::vector<std::vector<Component*>> _components;
};

}  // namespace plan

// A parsed, checked template: what Resources::Load gives out.
class Template {
public:
    Template(std::string path, std::string file, plan::TreePlan tree)
        : _path(std::move(path)), _file(std::move(file)), _tree(std::move(tree)) {}

    const std::string& Path() const { return _path; }
    const std::string& File() const { return _file; }
    const plan::TreePlan& Tree() const { return _tree; }

private:
    std::string _path;
    std::string _file;
    plan::TreePlan _tree;  // one top-level object: the template's root
};

}  // namespace platform

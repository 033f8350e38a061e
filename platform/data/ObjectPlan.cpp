/*
 * Holds the operations on object plans and turns a plan into live scene objects. A plan is a flat
 * list in which parents and references are indices, so trees can be copied and joined by shifting
 * numbers. PlanBuilder works in stages: Prepare checks fields and loads templates, Create builds
 * objects, then components, then field values, and Activate puts the roots into play. The stages
 * share _objects and _components, which are indexed like the plan. The builder keeps only a
 * reference to the plan, which must outlive it and stay unchanged between the stages.
 */
#include "platform/data/ObjectPlan.h"

#include "platform/core/World.h"

namespace platform::plan {

// Finds or adds, so a field has one setting per component and a later value replaces the earlier
// one. The reference points into the vector and is good only until another setting is added.
FieldSetting& ComponentPlan::SettingFor(const std::string& field) {
    for (FieldSetting& s : fields) {
        if (s.field == field) return s;
    }
    fields.push_back(FieldSetting{field, {}});
    return fields.back();
}

// The pointer is into the components vector and dangles once a component is added.
ComponentPlan* ObjectPlan::FindComponent(const TypeInfo* type) {
    for (ComponentPlan& c : components) {
        if (c.type == type) return &c;
    }
    return nullptr;
}

// With siblings of the same name the first in plan order wins.
int TreePlan::FindChild(int parent, const std::string& name) const {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].parent == parent && objects[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Shifts the indices of the copied objects by the number already here. With 5 objects present, the
// other tree's root lands at 5, a child whose parent was 0 gets parent 5, and a reference to node
// 2 becomes 7.
int TreePlan::Append(const TreePlan& other, int parent) {
    const int offset = static_cast<int>(objects.size());
    // Copied by value on purpose: the source may be a loaded template's tree, which must keep its
    // own numbering for the next use.
    for (ObjectPlan object : other.objects) {
        object.parent = object.parent < 0 ? parent : object.parent + offset;
        for (ComponentPlan& c : object.components) {
            for (FieldSetting& s : c.fields) {
                for (Value& v : s.values) {
                    // Null references stay -1; shifting them would make them point at a real
                    // object.
                    if (auto* ref = std::get_if<NodeRef>(&v); ref && ref->node >= 0) {
                        ref->node += offset;
                    }
                }
            }
        }
        objects.push_back(std::move(object));
    }
    return offset;
}

// ---- Building ---------------------------------------------------------------------------

PlanBuilder::PlanBuilder(const TreePlan& plan, std::string file)
    : _plan(plan), _file(std::move(file)) {}

void PlanBuilder::Prepare() {
    for (const ObjectPlan& object : _plan.objects) {
        for (const ComponentPlan& c : object.components) {
            for (const FieldSetting& s : c.fields) {
                // The plan holds field names rather than FieldInfo pointers, so they are looked up
                // again here. WriteFields depends on this check when it dereferences FindField's
                // result.
                if (!c.type->FindField(s.field)) {
                    throw LoadError(_file + ": " + object.name + ": components." + c.type->name +
                                    "." + s.field + ": " + c.type->name +
                                    " no longer has this field");
                }
                for (const Value& v : s.values) {
                    const auto* t = std::get_if<TemplatePath>(&v);
                    // Skips values of other kinds, empty paths and templates loaded already, so
                    // each path is loaded once per builder.
                    if (!t || t->path.empty() || _templates.count(t->path)) continue;
                    TemplatePtr loaded = Resources::Load(t->path);
                    if (!loaded) {
                        throw LoadError(_file + ": " + object.name + ": components." +
                                        c.type->name + "." + s.field + ": no template '" +
                                        t->path + "'");
                    }
                    _templates.emplace(t->path, std::move(loaded));
                }
            }
        }
    }
    _prepared = true;
}

std::vector<GameObject*> PlanBuilder::Create() {
    // Prepare runs at most once per builder, so further calls to Create reuse the loaded
    // templates.
    if (!_prepared) Prepare();
    std::vector<GameObject*> roots;
    // Starts a new set of objects; those from an earlier Create are no longer tracked here, and
    // references written below point into the new set.
    _objects.clear();
    for (const ObjectPlan& p : _plan.objects) {
        GameObject* o = World::BuildObject(p.name);
        o->tag = p.tag;
        o->layer = p.layer;
        if (p.parent >= 0) {
            // Pre-order puts the parent at a lower index, so it is already in _objects.
            o->SetParent(_objects[p.parent], false);
        } else {
            roots.push_back(o);
        }
        // Position, rotation and scale are local to the parent, and are written after the parent
        // is set.
        o->transform().SetLocalPosition(p.position);
        o->transform().SetLocalRotation(p.rotation);
        o->transform().SetLocalScale(p.scale);
        // Not in play yet, so switching off here calls nothing.
        o->SetActive(p.active);
        _objects.push_back(o);
    }
    // Components must exist on all objects before any field is written, because a field may refer
    // to a component on an object later in the plan.
    CreateComponents();
    WriteFields();
    return roots;
}

void PlanBuilder::Activate(const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots) World::Activate(root);
}

void PlanBuilder::CreateComponents() {
    _components.assign(_plan.objects.size(), {});
    for (std::size_t i = 0; i < _plan.objects.size(); ++i) {
        for (const ComponentPlan& c : _plan.objects[i].components) {
            // One entry per planned component in the same order; WriteFields pairs them by index.
            _components[i].push_back(_objects[i]->AddComponent(c.type->create()));
        }
    }
}

// Every object and component exists by now, so references inside the new objects resolve.
void PlanBuilder::WriteFields() {
    for (std::size_t i = 0; i < _plan.objects.size(); ++i) {
        const auto& components = _plan.objects[i].components;
        for (std::size_t k = 0; k < components.size(); ++k) {
            Component& target = *_components[i][k];
            for (const FieldSetting& s : components[k].fields) {
                const FieldInfo& field = *components[k].type->FindField(s.field);
                // The address is that of the member inside this very component, and Write fills it
                // according to the field's kind.
                Write(field, field.address(target), s.values);
            }
        }
    }
}

namespace {

// T must be both the member's real type and the alternative held in the values, since the cast is
// unchecked and std::get throws on another alternative. A list member is replaced as a whole and
// may end up empty; a single member needs at least one value.
template <class T>
void Assign(void* member, bool isList, const std::vector<Value>& values) {
    if (isList) {
        auto& list = *static_cast<std::vector<T>*>(member);
        list.clear();
        for (const Value& v : values) list.push_back(std::get<T>(v));
    } else {
        *static_cast<T*>(member) = std::get<T>(values.front());
    }
}

// Same as Assign, for members whose type differs from the stored value: convert turns each plan
// value into a T.
template <class T, class Convert>
void AssignConverted(void* member, bool isList, const std::vector<Value>& values,
                     Convert convert) {
    if (isList) {
        auto& list = *static_cast<std::vector<T>*>(member);
        list.clear();
        for (const Value& v : values) list.push_back(convert(v));
    } else {
        *static_cast<T*>(member) = convert(values.front());
    }
}

}  // namespace

void PlanBuilder::Write(const FieldInfo& field, void* member,
                        const std::vector<Value>& values) const {
    const bool list = field.type.isList;
    switch (field.type.kind) {
    case FieldKind::Int: return Assign<int>(member, list, values);
    case FieldKind::Float: return Assign<float>(member, list, values);
    case FieldKind::Bool: return Assign<bool>(member, list, values);
    case FieldKind::String: return Assign<std::string>(member, list, values);
    case FieldKind::Vec2: return Assign<Vec2>(member, list, values);
    case FieldKind::Vec3: return Assign<Vec3>(member, list, values);
    case FieldKind::Quat: return Assign<Quat>(member, list, values);
    case FieldKind::Color: return Assign<Color>(member, list, values);
    case FieldKind::Enum: {
        // Enums are stored as indices into the registered names. The field's own writer, when it
        // has one, puts them into the member, as only it knows the enum's type.
        std::vector<int> indices;
        for (const Value& v : values) indices.push_back(std::get<int>(v));
        if (field.type.writeEnums) return field.type.writeEnums(member, indices);
        return Assign<int>(member, list, values);  // a hand-made field: an int-sized enum
    }
    case FieldKind::ObjectRef:
        return AssignConverted<Ref<GameObject>>(member, list, values, [this](const Value& v) {
            int node = std::get<NodeRef>(v).node;
            // Plan indices become handles to the objects built by this Create.
            return node < 0 ? Ref<GameObject>() : Ref<GameObject>(_objects[node]);
        });
    case FieldKind::ComponentRef: return WriteComponentRefs(field, member, values);
    case FieldKind::Template:
        return AssignConverted<TemplateRef>(member, list, values, [this](const Value& v) {
            const std::string& path = std::get<TemplatePath>(v).path;
            // The reference gets both the path and the template that Prepare loaded for it.
            return path.empty() ? TemplateRef{} : TemplateRef{path, TemplateAt(path)};
        });
    case FieldKind::MethodBinding: return WriteBindings(member, list, values);
    case FieldKind::EnumFloatMap: {
        std::vector<std::pair<int, float>> entries;
        // Values come as index, number, index, number: 0, 2.0, 3, 0.5 gives the entries (0, 2.0)
        // and (3, 0.5).
        for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
            entries.emplace_back(std::get<int>(values[i]), std::get<float>(values[i + 1]));
        }
        if (field.type.writeEnumFloatMap) field.type.writeEnumFloatMap(member, entries);
        return;
    }
    }
}

void PlanBuilder::WriteComponentRefs(const FieldInfo& field, void* member,
                                     const std::vector<Value>& values) const {
    std::vector<Ref<Component>> refs;
    for (const Value& v : values) {
        Ref<Component> ref;
        if (int node = std::get<NodeRef>(v).node; node >= 0) {
            // Takes the first component of the target that the field's handle type accepts, in
            // plan order. If none fits, the reference stays null.
            for (Component* c : _components[node]) {
                if (field.type.isRefType(c)) {
                    ref = c;
                    break;
                }
            }
        }
        // Null references are kept too, so list positions match those in the file.
        refs.push_back(ref);
    }
    if (field.type.writeComponentRefs) return field.type.writeComponentRefs(member, refs);
    // Every Ref<T> has the layout of Ref<Component>; a hand-made field is written as one.
    if (!field.type.isList) *static_cast<Ref<Component>*>(member) = refs.front();
}

void PlanBuilder::WriteBindings(void* member, bool isList,
                                const std::vector<Value>& values) const {
    std::vector<MethodBinding> bindings;
    // Four values make one binding, so a list of two bindings has its second target at index 4.
    for (std::size_t i = 0; i + 3 < values.size(); i += 4) {
        const int node = std::get<NodeRef>(values[i]).node;
        MethodBinding& b = bindings.emplace_back();
        if (node >= 0) b.target = _objects[node];
        b.component = std::get<std::string>(values[i + 1]);
        b.method = std::get<std::string>(values[i + 2]);
        // The value is false when the binding carries no argument; the argument then keeps its
        // default.
        if (const auto* argument = std::get_if<std::string>(&values[i + 3])) b.argument = *argument;
    }
    if (isList) {
        *static_cast<std::vector<MethodBinding>*>(member) = std::move(bindings);
    } else if (!bindings.empty()) {
        *static_cast<MethodBinding*>(member) = std::move(bindings.front());
    }
}

const TemplatePtr& PlanBuilder::TemplateAt(const std::string& path) const {
    // Throws std::out_of_range for a path Prepare did not load.
    return _templates.at(path);
}

}  // namespace platform::plan

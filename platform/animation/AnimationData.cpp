/*
 * Turns clip set and animator controller JSON files into checked, read-only data that players
 * share, and delivers animation events to components. A load builds the file path, looks in a
 * cache and, on a miss, parses through a Reader that throws at the first fault, so half-read data
 * is never stored. A controller is read in a fixed order, parameters, then states, then
 * transitions, because transitions are stored as indices into the other two lists. The event part
 * finds the components that have the named method and logs an unhandled event once.
 */
#include "platform/animation/AnimationData.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/PlanParser.h"
#include "platform/data/Resources.h"

namespace platform {
namespace {

using plan::Json;
using Keys = std::vector<std::string_view>;

// Reads one animation data file, naming the file and the field in every fault.
class Reader {
public:
    explicit Reader(std::string file) : _file(std::move(file)) {}

    const std::string& File() const { return _file; }

    // The file check comes first so that a missing file gets its own message instead of whatever
    // the parser would report. Values handed out by the other methods point into the returned
    // document, which must outlive them.
    Json Parse() const {
        if (!std::filesystem::is_regular_file(_file)) throw LoadError(_file + ": no such file");
        Json doc = plan::ParseJsonFile(_file);
        if (!doc.is_object()) Fail("", "expected an object");
        return doc;
    }

    // An empty `where` means the document as a whole and is left out of the message. Being
    // noreturn, it lets callers use a value right after their check without an else branch.
    [[noreturn]] void Fail(const std::string& where, const std::string& message) const {
        throw LoadError(_file + ": " + (where.empty() ? std::string() : where + ": ") + message);
    }

    // Refusing unknown keys turns a misspelling into an error. Otherwise "Loop" written for the
    // optional "loop" would pass unnoticed and the clip would play once.
    void CheckKeys(const Json& j, const std::string& where, const Keys& allowed) const {
        for (const auto& entry : j.items()) {
            if (std::find(allowed.begin(), allowed.end(), entry.key()) != allowed.end()) continue;
            std::string names;
            for (std::string_view k : allowed) {
                names += (names.empty() ? "" : ", ") + std::string(k);
            }
            Fail(Join(where, entry.key()), "unknown key (expected " + names + ")");
        }
    }

    // Hands its argument back, so that the check can wrap a Required call in one expression.
    const Json& ExpectObject(const Json& j, const std::string& where) const {
        if (!j.is_object()) Fail(where, "expected an object");
        return j;
    }

    // Null means that the key is absent. A key present with a JSON null still gives a pointer, and
    // the type check that follows then rejects it.
    const Json* Optional(const Json& j, std::string_view key) const {
        auto it = j.find(std::string(key));
        return it == j.end() ? nullptr : &*it;
    }

    // `what` describes the expected value for the error message only; checking the type is left to
    // the caller.
    const Json& Required(const Json& j, const std::string& where, std::string_view key,
                         const std::string& what) const {
        const Json* value = Optional(j, key);
        if (!value) Fail(Join(where, key), "missing (" + what + ")");
        return *value;
    }

    // Whole numbers pass as well, so a length may be written as 1 or 1.0.
    float Number(const Json& j, const std::string& where) const {
        if (!j.is_number()) Fail(where, "expected a number");
        return j.get<float>();
    }

    bool Bool(const Json& j, const std::string& where) const {
        if (!j.is_boolean()) Fail(where, "expected true or false");
        return j.get<bool>();
    }

    std::string Name(const Json& j, const std::string& where, const std::string& what) const {
        // The type test has to come first, because get<std::string> throws the JSON library's own
        // error on other types, without the file and field.
        if (!j.is_string() || j.get<std::string>().empty()) Fail(where, "expected " + what);
        return j.get<std::string>();
    }

    // A clip of a clip set and a state of a controller are written alike.
    ClipInfo Clip(const Json& j, const std::string& where, const std::string& name) const {
        ExpectObject(j, where);
        CheckKeys(j, where, {"length", "loop", "events"});
        ClipInfo clip;
        clip.name = name;
        const std::string lengthAt = Join(where, "length");
        clip.length = Number(Required(j, where, "length", "seconds, above 0"), lengthAt);
        // The length is a divisor when loops are wrapped and when passes are counted, so zero must
        // not get through. The negated test also catches NaN.
        if (!(clip.length > 0)) Fail(lengthAt, "expected seconds above 0");
        // Without "loop" the clip keeps the default, Once. ClampForever cannot be written in a
        // file; a clip player gets it through SetWrapMode.
        if (const Json* loop = Optional(j, "loop")) {
            clip.wrapMode = Bool(*loop, Join(where, "loop")) ? WrapMode::Loop : WrapMode::Once;
        }
        if (const Json* events = Optional(j, "events")) {
            // The events are checked against clip.length, so the length must have been read before
            // this.
            clip.events = Events(*events, Join(where, "events"), clip.length);
        }
        return clip;
    }

    // Builds the dotted path used in messages: "clips.Run" and "length" give "clips.Run.length",
    // and an empty `where` gives the key alone.
    static std::string Join(const std::string& where, std::string_view key) {
        return where.empty() ? std::string(key) : where + "." + std::string(key);
    }

private:
    // Returns the events sorted by time, the order in which FirePassedEvents walks them within a
    // pass. Events with equal times keep their order from the file, because the sort is stable.
    std::vector<AnimationEventInfo> Events(const Json& j, const std::string& where,
                                           float length) const {
        if (!j.is_array()) Fail(where, "expected a list of events");
        std::vector<AnimationEventInfo> events;
        for (std::size_t i = 0; i < j.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            ExpectObject(j[i], at);
            CheckKeys(j[i], at, {"time", "function"});
            AnimationEventInfo event;
            event.time = Number(Required(j[i], at, "time", "seconds into the clip"),
                                Join(at, "time"));
            // Both ends are allowed. In a loop, an event at the full length falls on the same
            // moment as one at 0 in the next pass.
            if (event.time < 0 || event.time > length) {
                Fail(Join(at, "time"), std::to_string(event.time) +
                                           " is outside the clip (0 to its length " +
                                           std::to_string(length) + ")");
            }
            event.function = Name(Required(j[i], at, "function", "a method name"),
                                  Join(at, "function"), "a method name");
            events.push_back(std::move(event));
        }
        // Events fire in time order, whatever order the file lists them in.
        std::stable_sort(events.begin(), events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        return events;
    }

    std::string _file;
};

std::string DataFile(const char* folder, const std::string& name) {
    return Resources::AssetsRoot() + "/" + folder + "/" + name + ".json";
}

// Cached by file, so a test's private assets folder never sees another folder's data.
template <class T>
std::shared_ptr<const T> Cached(const std::string& file,
                                std::shared_ptr<const T> (*parse)(const Reader&)) {
    // The function is a template, so clip sets and controllers each get a map of their own.
    // Entries are not removed, so a file changed after its first load is not read again.
    static std::map<std::string, std::shared_ptr<const T>, std::less<>> cache;
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    // If parse throws, nothing is stored and the next request reads the file again.
    auto loaded = parse(Reader(file));
    cache.emplace(file, loaded);
    return loaded;
}

// An empty "clips" object is accepted and gives a set in which every Find returns null.
std::shared_ptr<const ClipSet> ParseClipSet(const Reader& reader) {
    const Json doc = reader.Parse();
    reader.CheckKeys(doc, "", {"clips"});
    const Json& clips = reader.ExpectObject(
        reader.Required(doc, "", "clips", "an object of clips by name"), "clips");
    auto set = std::make_shared<ClipSet>();
    set->file = reader.File();
    for (const auto& entry : clips.items()) {
        set->clips.push_back(reader.Clip(entry.value(), "clips." + entry.key(), entry.key()));
    }
    return set;
}

using Controller = Animator::Controller;

// A parameter's position in this list is the index that transitions store, so the list must not be
// reordered after they are parsed.
void ParseParameters(const Reader& reader, const Json& doc, Controller& c) {
    const Json* parameters = reader.Optional(doc, "parameters");
    if (!parameters) return;
    reader.ExpectObject(*parameters, "parameters");
    for (const auto& entry : parameters->items()) {
        c.parameters.emplace_back(entry.key(),
                                  reader.Bool(entry.value(), "parameters." + entry.key()));
    }
}

void ParseStates(const Reader& reader, const Json& doc, Controller& c) {
    const Json& states = reader.ExpectObject(
        reader.Required(doc, "", "states", "an object of states by name"), "states");
    // At least one state is needed, since defaultState has to name one.
    if (states.empty()) reader.Fail("states", "expected at least one state");
    for (const auto& entry : states.items()) {
        const std::string where = "states." + entry.key();
        // A state with this name could not be told apart from the wildcard in a transition's
        // "from".
        if (entry.key() == "Any") reader.Fail(where, "'Any' names every state in transitions");
        c.states.push_back(reader.Clip(entry.value(), where, entry.key()));
    }
    const std::string name =
        reader.Name(reader.Required(doc, "", "defaultState", "a state name"), "defaultState",
                    "a state name");
    // The lookup works on c.states, so it has to follow the loop that fills them.
    c.defaultState = c.FindState(name);
    if (c.defaultState < 0) reader.Fail("defaultState", "no state '" + name + "'");
}

// kAny and FindState's "not found" are both -1. The wildcard is therefore settled before the
// lookup, and a failed lookup throws, so a -1 returned from here can only mean "Any".
int StateOf(const Reader& reader, const Controller& c, const Json& j, const std::string& where,
            bool allowAny) {
    const std::string name = reader.Name(j, where, "a state name");
    if (allowAny && name == "Any") return Controller::kAny;
    const int state = c.FindState(name);
    if (state < 0) reader.Fail(where, "no state '" + name + "'");
    return state;
}

Controller::Transition ParseTransition(const Reader& reader, const Controller& c, const Json& j,
                                       const std::string& where) {
    reader.ExpectObject(j, where);
    reader.CheckKeys(j, where, {"from", "to", "when", "exitTime"});
    Controller::Transition t;
    t.from = StateOf(reader, c, reader.Required(j, where, "from", "\"Any\" or a state name"),
                     Reader::Join(where, "from"), true);
    // "Any" is not allowed as a target, because a transition has to lead to one definite state.
    t.to = StateOf(reader, c, reader.Required(j, where, "to", "a state name"),
                   Reader::Join(where, "to"), false);
    // Without "when", or with an empty one, the list stays empty and the transition carries no
    // parameter conditions.
    if (const Json* when = reader.Optional(j, "when")) {
        const std::string whenAt = Reader::Join(where, "when");
        reader.ExpectObject(*when, whenAt);
        for (const auto& entry : when->items()) {
            const std::string at = Reader::Join(whenAt, entry.key());
            // Names become indices here, so an unknown parameter is reported at load time with its
            // place in the file.
            const int parameter = c.FindParameter(entry.key());
            if (parameter < 0) reader.Fail(at, "no parameter '" + entry.key() + "'");
            t.when.emplace_back(parameter, reader.Bool(entry.value(), at));
        }
    }
    // When the key is absent, exitTime keeps its -1. Negative input is refused so that it cannot
    // be mistaken for that mark, while 0 is a real value.
    if (const Json* exitTime = reader.Optional(j, "exitTime")) {
        const std::string at = Reader::Join(where, "exitTime");
        t.exitTime = reader.Number(*exitTime, at);
        if (t.exitTime < 0) reader.Fail(at, "expected a normalised time of 0 or more");
    }
    return t;
}

std::shared_ptr<const Controller> ParseController(const Reader& reader) {
    const Json doc = reader.Parse();
    reader.CheckKeys(doc, "", {"parameters", "defaultState", "states", "transitions"});
    auto c = std::make_shared<Controller>();
    c->file = reader.File();
    ParseParameters(reader, doc, *c);
    ParseStates(reader, doc, *c);
    const Json* transitions = reader.Optional(doc, "transitions");
    if (!transitions) return c;
    if (!transitions->is_array()) reader.Fail("transitions", "expected a list of transitions");
    // Appending in file order matters, because the order of the list decides which transition has
    // priority.
    for (std::size_t i = 0; i < transitions->size(); ++i) {
        c->transitions.push_back(ParseTransition(reader, *c, (*transitions)[i],
                                                 "transitions[" + std::to_string(i) + "]"));
    }
    return c;
}

// Linear search for the first element whose name matches, or -1. `nameOf` picks the name out of an
// element, so one search serves both states and parameters.
template <class List>
int IndexOf(const List& list, std::string_view name, auto nameOf) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (nameOf(list[i]) == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

std::shared_ptr<const ClipSet> ClipSet::Load(const std::string& name) {
    // The same name under the same assets root gives the same object, shared by all its users,
    // which is why it is const.
    return Cached<ClipSet>(DataFile("animations", name), &ParseClipSet);
}

// The pointer goes into `clips` and is good only while the set lives, so a caller that keeps it
// must also hold the set.
const ClipInfo* ClipSet::Find(std::string_view clip) const {
    for (const ClipInfo& c : clips) {
        if (c.name == clip) return &c;
    }
    return nullptr;
}

std::shared_ptr<const Animator::Controller> Animator::Controller::Load(const std::string& name) {
    return Cached<Controller>(DataFile("animators", name), &ParseController);
}

int Animator::Controller::FindState(std::string_view state) const {
    // The spelled-out return type makes the lambda return a reference; without it each comparison
    // would copy the name.
    return IndexOf(states, state, [](const ClipInfo& s) -> const std::string& { return s.name; });
}

int Animator::Controller::FindParameter(std::string_view parameter) const {
    return IndexOf(parameters, parameter, [](const auto& p) -> const std::string& {
        return p.first;
    });
}

namespace animation {

bool FirstTime(std::initializer_list<std::string_view> key) {
    static std::set<std::string, std::less<>> met;
    static std::string joined;  // reused: its buffer stops growing after a few faults
    joined.clear();
    // The newline after each part keeps the borders apart: {"ab", "c"} and {"a", "bc"} give
    // different keys instead of both becoming "abc".
    for (std::string_view part : key) joined.append(part).push_back('\n');
    // The set's transparent comparator and the reused buffer let a repeated fault be recognised
    // without building a new string.
    if (met.find(joined) != met.end()) return false;
    met.insert(joined);
    return true;
}

void SendAnimationEvent(GameObject& object, const std::string& file, const std::string& clip,
                        const std::string& function) {
    bool found = false;
    // By index: a handler may add components to its object.
    const auto& components = object.Components();
    // The size is read again on each turn, so components that a handler appends are visited by
    // this same event.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        // An earlier handler of this event may have marked a later component for destruction; it
        // is then passed over.
        if (c.IsDestroyPending()) continue;
        const TypeInfo* info = TypeRegistry::Of(c);
        // The method is looked up before sending, so that `found` tells whether some component
        // really has it.
        if (!info || !info->FindMethod(function)) continue;
        found = true;
        c.SendMessage(function);
    }
    if (found) return;
    // The object's name is not part of the key, so many objects sharing one faulty clip produce a
    // single message, naming the first of them. The text is built only when it is going to be
    // logged.
    LogErrorOnce({file, clip, function}, [&] {
        return "Animation event '" + function + "' of '" + clip + "' (" + file +
               "): no component on '" + object.name + "' has that method";
    });
}

}  // namespace animation
}  // namespace platform

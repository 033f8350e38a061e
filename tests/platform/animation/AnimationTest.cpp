/*
 * Plays clips and animator states frame by frame and compares time, events, transitions and load
 * errors with numbers worked out by hand. SetUp writes a clip set and a controller, both named
 * Knight, and registers small components whose handlers append to one shared call list. Player and
 * StateMachine build an object, name its data file and only then activate it, because the file is
 * read on waking. The tests then move the world on with Frames or World::Step and read back the
 * playhead and the list. That list outlives a test, so SetUp empties it, and so do tests that
 * count from a later point.
 */
#include "platform/animation/Animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "support/AssetsFixture.h"

using namespace platform;

namespace {

// Frames of 1/8 s add up exactly in floats, so clip ends land on a frame.
constexpr float kFrame = 0.125f;

// One list for every handler, so it also records the order of calls across components. As a
// function-local static it is created on first use and lasts for the whole run.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Compares whole entries, so "Swordsman.OnHit" and "Shield.OnHit" are counted apart, while OnBegin
// and OnEnd are counted together for all knights in the world.
int CallCount(const std::string& call) {
    return static_cast<int>(std::count(Calls().begin(), Calls().end(), call));
}

// Receives animation events, the way a unit's script does.
class Swordsman : public Component {
public:
    void OnBegin() { Calls().push_back("OnBegin"); }
    void OnEnd() { Calls().push_back("OnEnd"); }
    // Carries the class name because Shield has a handler of the same name; without it the two
    // calls could not be told apart.
    void OnHit() { Calls().push_back("Swordsman.OnHit"); }
};

// A second script on the same object with a handler of the same name.
class Shield : public Component {
public:
    void OnHit() { Calls().push_back("Shield.OnHit"); }
};

// Its handler throws, so a test can check that the error stays inside the event call and its text
// reaches the log.
class Clumsy : public Component {
public:
    void OnFumble() { throw std::runtime_error("dropped the sword"); }
};

// Switches its object's clip from an event handler.
class Switcher : public Component {
public:
    // Calls Play while the same Animation is still handing out events. It records nothing itself,
    // so OnBegin entries come from Swordsman.
    void OnBegin() { gameObject()->GetComponent<Animation>()->Play("Walk"); }
};

// Counts lines, not occurrences: a line that holds the fragment twice adds one.
int LinesWith(const LogCapture& log, const std::string& fragment) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.find(fragment) != std::string::npos;
    return n;
}

// Each clip lasts 0.5 s, four frames of kFrame, with the events on frame boundaries. Edges lists
// its end event before its start event, so the loader has to sort them. Missing names a method
// that no component has, and Fumble throws one frame before its OnHit, to show whether later
// events still come.
const char* kKnightClips = R"({ "clips": {
    "Attack": { "length": 0.5, "events": [ { "time": 0.25, "function": "OnHit" } ] },
    "Walk":   { "length": 0.5, "loop": true,
                "events": [ { "time": 0.25, "function": "OnHit" } ] },
    "Edges":  { "length": 0.5, "events": [ { "time": 0.5, "function": "OnEnd" },
                                            { "time": 0, "function": "OnBegin" } ] },
    "Missing": { "length": 0.5, "loop": true,
                 "events": [ { "time": 0.25, "function": "OnNobodyHasThis" } ] },
    "Fumble": { "length": 0.5, "events": [ { "time": 0.125, "function": "OnFumble" },
                                             { "time": 0.25, "function": "OnHit" } ] }
} })";

// Idle loops over 1 s, eight frames of kFrame, and Attack runs once for 0.5 s. Attack can be
// entered from any state as soon as the parameter is true, but the way back also needs exitTime 1,
// a complete run of the state.
const char* kKnightController = R"({
    "parameters": { "Attacking": false },
    "defaultState": "Idle",
    "states": {
        "Idle":   { "length": 1, "loop": true,
                    "events": [ { "time": 0, "function": "OnBegin" },
                                { "time": 0.5, "function": "OnHit" } ] },
        "Attack": { "length": 0.5 }
    },
    "transitions": [
        { "from": "Any", "to": "Attack", "when": { "Attacking": true } },
        { "from": "Attack", "to": "Idle", "when": { "Attacking": false }, "exitTime": 1 }
    ] })";

class AnimationTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        // Events name their handler as text, so each method is registered under the name the clips
        // use.
        TypeRegistry::Register<Swordsman>("AnimationTestSwordsman")
            .Method("OnBegin", &Swordsman::OnBegin)
            .Method("OnEnd", &Swordsman::OnEnd)
            .Method("OnHit", &Swordsman::OnHit);
        TypeRegistry::Register<Shield>("AnimationTestShield").Method("OnHit", &Shield::OnHit);
        TypeRegistry::Register<Clumsy>("AnimationTestClumsy").Method("OnFumble", &Clumsy::OnFumble);
        Calls().clear();
        // The two files share a name but not a folder: `clipSet` looks in animations and
        // `controller` in animators.
        Write("animations/Knight.json", kKnightClips);
        Write("animators/Knight.json", kKnightController);
    }

    // A knight with the clip player filled in before it wakes, as the scene loader does.
    Animation* Player(const std::string& clipSet = "Knight") {
        // The clip set is read when the object wakes, so its name must be set between BuildObject
        // and Activate. Automatic play is off so that nothing runs until a test calls Play. The
        // world owns the knight, so the returned pointer is good until World::Clear.
        GameObject* knight = World::BuildObject("Knight");
        auto* animation = knight->AddComponent<Animation>();
        animation->clipSet = clipSet;
        animation->playAutomatically = false;
        knight->AddComponent<Swordsman>();
        World::Activate(knight);
        return animation;
    }

    // Follows the same order as Player, since the controller too is read on waking. The default
    // state is entered during Activate, so callers can ask for it before the first frame.
    Animator* StateMachine(const std::string& controller = "Knight") {
        GameObject* knight = World::BuildObject("Knight");
        auto* animator = knight->AddComponent<Animator>();
        animator->controller = controller;
        knight->AddComponent<Swordsman>();
        World::Activate(knight);
        return animator;
    }
};

// ---- Clip player ------------------------------------------------------------------------

struct EndCase {
    // What is expected 0.75 s into the clip of 0.5 s. Once and ClampForever both hold the time at
    // 0.5 and differ in whether the clip still counts as playing; Loop wraps to 0.75 - 0.5 = 0.25.
    WrapMode mode;
    bool playingAfterEnd;
    float timeAfterEnd;
};

TEST_F(AnimationTest, WrapModeDecidesWhatHappensAtTheEnd) {
    const EndCase cases[] = {
        {WrapMode::Once, false, 0.5f},
        {WrapMode::ClampForever, true, 0.5f},
        {WrapMode::Loop, true, 0.25f},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Animation* a = Player();
        a->SetWrapMode("Attack", c.mode);
        ASSERT_TRUE(a->Play("Attack"));
        Frames(3, 0.25f);  // 0.75 s into a 0.5 s clip
        EXPECT_EQ(a->IsPlaying(), c.playingAfterEnd);
        EXPECT_EQ(a->IsPlaying("Attack"), c.playingAfterEnd);
        EXPECT_FLOAT_EQ(a->Time(), c.timeAfterEnd);
        // The clip keeps its name as the current one even after Once has stopped it.
        EXPECT_EQ(a->CurrentClip(), "Attack");
    }
}

TEST_F(AnimationTest, OnceClipStopsExactlyAtItsLengthAndClampsThere) {
    Animation* a = Player();
    a->Play("Attack");
    // Three frames reach 0.375 s; the fourth lands exactly on 0.5 s and stops the clip in that
    // same frame, with no extra frame at the end.
    Frames(3, kFrame);
    EXPECT_TRUE(a->IsPlaying());
    Frames(1, kFrame);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FLOAT_EQ(a->Time(), 0.5f);
    // A long frame after the end must not move the time past the clip's length.
    World::Step(5.0f);
    EXPECT_FLOAT_EQ(a->Time(), 0.5f);
    EXPECT_FALSE(a->IsPlaying());
}

// Play on a running clip succeeds but leaves its time alone, so a script may call it each frame.
// Once the clip has ended, the same call starts again from 0.
TEST_F(AnimationTest, PlayingThePlayingClipGoesOnAndPlayingItAfterItsEndRestarts) {
    Animation* a = Player();
    ASSERT_TRUE(a->Play("Attack"));
    Frames(2, kFrame);
    EXPECT_TRUE(a->Play("Attack"));
    EXPECT_FLOAT_EQ(a->Time(), 0.25f);
    Frames(2, kFrame);
    ASSERT_FALSE(a->IsPlaying());
    EXPECT_TRUE(a->Play("Attack"));
    EXPECT_TRUE(a->IsPlaying("Attack"));
    EXPECT_FLOAT_EQ(a->Time(), 0.0f);
}

// The change is immediate: Walk starts from 0 and does not take over the 0.125 s that Attack had
// run.
TEST_F(AnimationTest, PlayingAnotherClipStopsTheCurrentOne) {
    Animation* a = Player();
    a->Play("Attack");
    Frames(1, kFrame);
    EXPECT_TRUE(a->Play("Walk"));
    EXPECT_FALSE(a->IsPlaying("Attack"));
    EXPECT_TRUE(a->IsPlaying("Walk"));
    EXPECT_FLOAT_EQ(a->Time(), 0.0f);
}

TEST_F(AnimationTest, DefaultClipPlaysOnStartOnlyWhenAskedAndNothingPlays) {
    struct Case {
        bool playAutomatically;
        const char* playedBeforeStart;
        const char* expected;  // "" when nothing plays
    };
    const Case cases[] = {
        {true, nullptr, "Walk"}, {false, nullptr, ""}, {true, "Attack", "Attack"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        GameObject* knight = World::BuildObject("Knight");
        auto* a = knight->AddComponent<Animation>();
        a->clipSet = "Knight";
        a->defaultClip = "Walk";
        a->playAutomatically = c.playAutomatically;
        World::Activate(knight);
        // Comes after waking but before the first frame, when the default clip would start. In the
        // third case Attack is already playing and must not be replaced by Walk.
        if (c.playedBeforeStart) a->Play(c.playedBeforeStart);
        Frames(1, kFrame);
        EXPECT_EQ(a->IsPlaying(), *c.expected != '\0');
        EXPECT_EQ(a->CurrentClip(), c.expected);
    }
}

TEST_F(AnimationTest, UnknownClipOrNoClipSetLogsAndRefusesToPlay) {
    LogCapture log;
    Animation* a = Player();
    // The misspelt name is intended: the log has to give both the clip asked for and the set
    // searched, and Length answers 0 for a clip it does not know.
    EXPECT_FALSE(a->Play("Atack"));
    EXPECT_TRUE(log.Contains("'Atack'"));
    EXPECT_TRUE(log.Contains("'Knight'"));
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FLOAT_EQ(a->Length("Atack"), 0.0f);
    EXPECT_FLOAT_EQ(a->Length("Attack"), 0.5f);

    Animation* bare = Player("");
    // Cleared after the second player has woken, so the message checked next comes from Play
    // itself.
    log.Clear();
    EXPECT_FALSE(bare->Play("Attack"));
    EXPECT_TRUE(log.Contains("no clip set"));
}

TEST_F(AnimationTest, SetTimeBeforePlayIsKeptForTheNextPlayOnly) {
    Animation* a = Player();
    a->SetTime("Attack", 0.375f);
    // A time set for a clip that is not playing is stored for it and does not show in Time() until
    // Play uses it.
    EXPECT_FLOAT_EQ(a->Time(), 0.0f);
    a->Play("Attack");
    EXPECT_FLOAT_EQ(a->Time(), 0.375f);
    Frames(1, kFrame);
    EXPECT_FALSE(a->IsPlaying());  // 0.375 + 0.125 is the end
    EXPECT_EQ(CallCount("Swordsman.OnHit"), 0);  // started past the event
    // The stored time was used up by the first Play, so this one starts from 0.
    a->Play("Attack");
    EXPECT_FLOAT_EQ(a->Time(), 0.0f);
}

TEST_F(AnimationTest, SetTimeDuringPlayJumpsWithoutFiringTheSkippedEvents) {
    Animation* a = Player();
    a->Play("Walk");
    Frames(1, kFrame);
    a->SetTime("Walk", 0.375f);
    EXPECT_FLOAT_EQ(a->Time(), 0.375f);
    // From 0.375 s this frame reaches 0.5 s, which wraps to 0. The event at 0.25 s lay in the
    // skipped part, so this pass ends without it.
    Frames(1, kFrame);
    EXPECT_EQ(CallCount("Swordsman.OnHit"), 0);
    EXPECT_FLOAT_EQ(a->Time(), 0.0f);
    Frames(2, kFrame);  // the next pass passes the event
    EXPECT_EQ(CallCount("Swordsman.OnHit"), 1);

    // Straight after Play the jump skips the start too.
    a->Play("Edges");
    // The start event does not fire inside Play but in the next frame, so a jump made before that
    // frame leaves it out. The frame then goes from 0.25 to 0.375 s, short of the end event too.
    a->SetTime("Edges", 0.25f);
    Frames(1, kFrame);
    EXPECT_EQ(CallCount("OnBegin"), 0);
}

TEST_F(AnimationTest, LoopFiresItsEventsEveryPassAlsoManyPassesInOneLongFrame) {
    Animation* a = Player();
    a->Play("Walk");
    Frames(8, kFrame);  // two passes of 0.5 s
    EXPECT_EQ(CallCount("Swordsman.OnHit"), 2);
    EXPECT_TRUE(a->IsPlaying());
    World::Step(1.5f);  // three passes more in one frame
    // Two passes before and three in the long frame make five calls. The total of 2.5 s is exactly
    // five passes, which is why the time below is back at 0.
    EXPECT_EQ(CallCount("Swordsman.OnHit"), 5);
    EXPECT_FLOAT_EQ(a->Time(), 0.0f);
}

// Events at 0 and at the length sit on the seams of a pass: each must fire once per pass,
// neither skipped nor doubled where one pass ends and the next begins.
TEST_F(AnimationTest, EventsAtTheStartAndTheEndFireOncePerPass) {
    struct Case {
        const char* name;
        WrapMode mode;
        float step;
        int frames;
        int begins;
        int ends;
    };
    // Exactly two loop passes give ends at 0.5 and 1 s but begins at 0, 0.5 and 1 s, because the
    // third pass opens at the moment the second closes. One frame of 1.25 s crosses the same
    // points and must give the same 3 and 2. The once and clamped rows run past the end, where a
    // doubled end event would show.
    const Case cases[] = {
        {"once, frame by frame", WrapMode::Once, kFrame, 8, 1, 1},
        {"once, one long frame", WrapMode::Once, 2.0f, 1, 1, 1},
        {"clamp forever, held at the end", WrapMode::ClampForever, kFrame, 12, 1, 1},
        {"loop, short of the end", WrapMode::Loop, kFrame, 3, 1, 0},
        {"loop, exactly two passes", WrapMode::Loop, kFrame, 8, 3, 2},
        {"loop, two and a half passes in one frame", WrapMode::Loop, 1.25f, 1, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Clear();  // the previous case's knight would go on calling
        Calls().clear();
        Animation* a = Player();
        a->SetWrapMode("Edges", c.mode);
        a->Play("Edges");
        Frames(c.frames, c.step);
        EXPECT_EQ(CallCount("OnBegin"), c.begins);
        EXPECT_EQ(CallCount("OnEnd"), c.ends);
    }
}

// Four frames bring the clip exactly to its end, so the second Play is a restart and must fire
// both edge events a second time.
TEST_F(AnimationTest, RestartingAOnceClipFiresItsStartEventAgain) {
    Animation* a = Player();
    a->Play("Edges");
    Frames(4, kFrame);
    a->Play("Edges");
    Frames(4, kFrame);
    EXPECT_EQ(CallCount("OnBegin"), 2);
    EXPECT_EQ(CallCount("OnEnd"), 2);
}

TEST_F(AnimationTest, EventCallsTheMethodOnEveryComponentThatHasIt) {
    Animation* a = Player();
    // Added after the knight woke and still called, in the order in which the components were
    // added.
    a->gameObject()->AddComponent<Shield>();
    a->Play("Attack");
    Frames(2, kFrame);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Swordsman.OnHit", "Shield.OnHit"}));
}

TEST_F(AnimationTest, EventWithoutAHandlerIsLoggedOnceAndDropped) {
    LogCapture log;
    Animation* a = Player();
    Player()->Play("Missing");  // a second knight shares the clip set
    a->Play("Missing");
    // Two passes by two knights drop four events, yet one line is expected: the report is made
    // once for the shared clip set, not once for each player or pass.
    Frames(8, kFrame);
    EXPECT_EQ(LinesWith(log, "OnNobodyHasThis"), 1);
    EXPECT_TRUE(log.Contains("'Missing'"));
    EXPECT_TRUE(a->IsPlaying());
}

TEST_F(AnimationTest, HandlerThatThrowsIsLoggedAndTheClipGoesOn) {
    LogCapture log;
    Animation* a = Player();
    a->gameObject()->AddComponent<Clumsy>();
    a->Play("Fumble");
    // The first frame reaches the throwing handler at 0.125 s and the second reaches OnHit at 0.25
    // s, so the exception must cost neither the later event nor any clip time.
    Frames(2, kFrame);
    EXPECT_TRUE(log.Contains("dropped the sword"));
    EXPECT_EQ(CallCount("Swordsman.OnHit"), 1);
    EXPECT_FLOAT_EQ(a->Time(), 0.25f);
}

TEST_F(AnimationTest, HandlerThatPlaysAnotherClipEndsTheOldClipsEvents) {
    // The start event switches to Walk; the old clip's later events must not fire.
    TypeRegistry::Register<Switcher>("AnimationTestSwitcher").Method("OnBegin", &Switcher::OnBegin);
    // Swordsman's OnBegin is recorded as well, since it sits on the same object; what matters here
    // is that OnEnd is not.
    Animation* a = Player();
    a->gameObject()->AddComponent<Switcher>();
    a->Play("Edges");
    World::Step(2.0f);  // would pass Edges' end event
    EXPECT_EQ(CallCount("OnEnd"), 0);
    EXPECT_TRUE(a->IsPlaying("Walk"));
    // Walk's event is at 0.25 s, two frames in. A single call shows that Walk began at 0 after the
    // long frame: had it also used up those 2 s, four more passes would have been counted.
    Frames(2, kFrame);
    EXPECT_EQ(CallCount("Swordsman.OnHit"), 1);
}

TEST_F(AnimationTest, TimeScaleZeroHoldsClipsStatesAndEvents) {
    Animation* a = Player();
    Animator* animator = StateMachine();
    a->Play("Edges");
    // Set before time is stopped, so a transition is already due. It has to wait through the 20
    // frames and happen in the first one that moves time.
    animator->SetBool("Attacking", true);
    Time::SetTimeScale(0);
    Frames(20, kFrame);
    EXPECT_FLOAT_EQ(a->Time(), 0.0f);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
    EXPECT_TRUE(Calls().empty());  // not even the start events
    Time::SetTimeScale(1);
    // In this one frame both start events fire, and the animator then leaves Idle. Idle's own
    // start event must not be lost because the state is left at once.
    Frames(1, kFrame);
    EXPECT_EQ(CallCount("OnBegin"), 2);  // the clip's and the Idle state's
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
}

TEST_F(AnimationTest, SpeedScalesTheClipsTime) {
    Animation* a = Player();
    a->speed = 2;
    a->Play("Walk");
    // The frame's time is multiplied by the speed before it is added: 0.125 * 2 = 0.25 s.
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(a->Time(), 0.25f);
}

// ---- Animator ---------------------------------------------------------------------------

TEST_F(AnimationTest, AnimatorStartsInTheDefaultStateWithTheFilesParameters) {
    // No frame is run here: state and parameters must be ready as soon as the object has woken.
    Animator* animator = StateMachine();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("Attacking"));
    animator->SetBool("Attacking", true);
    EXPECT_TRUE(animator->GetBool("Attacking"));
}

TEST_F(AnimationTest, BoolDrivesTheTransitionsAndExitTimeHoldsTheWayBack) {
    Animator* animator = StateMachine();
    Frames(1, kFrame);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetBool("Attacking", true);
    // The frame that makes the transition enters Attack at 0 and adds no time to it. The next
    // frame adds 0.125 of 0.5 s, which gives the 0.25 checked below.
    Frames(1, kFrame);
    ASSERT_EQ(animator->CurrentStateName(), "Attack");
    Frames(1, kFrame);
    // "Any" into the state it is in does not restart it.
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);
    // The condition for the way back holds from here on, but the state still has to finish: two
    // frames take it from 0.25 to 0.75, and the third reaches 1 and leaves in that same frame.
    animator->SetBool("Attacking", false);
    Frames(2, kFrame);
    EXPECT_EQ(animator->CurrentStateName(), "Attack");  // 0.75 of the way, exit time is 1
    Frames(1, kFrame);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
}

TEST_F(AnimationTest, NormalizedTimeCountsLoopPassesAndStopsAtOneForOnceStates) {
    Animator* animator = StateMachine();
    // 12 frames are 1.5 s of a state that lasts 1 s, so the whole part counts finished passes.
    // OnBegin falls at 0 and 1 s and OnHit at 0.5 and 1.5 s, two calls each.
    Frames(12, kFrame);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.5f);
    EXPECT_EQ(CallCount("Swordsman.OnHit"), 2);  // the loop state's event, every pass
    EXPECT_EQ(CallCount("OnBegin"), 2);
    animator->SetBool("Attacking", true);
    Frames(1, kFrame);
    // 1 s is twice the length of Attack, but a state that does not loop stays at 1 instead of
    // counting on to 2. The single frame before this one made the transition.
    Frames(8, kFrame);
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f);
}

TEST_F(AnimationTest, PlayEntersAStateAtTheGivenTimeEvenTheCurrentOne) {
    Animator* animator = StateMachine();
    Frames(4, kFrame);
    ASSERT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
    // Unlike Animation::Play on a running clip, and unlike a transition from "Any", this restarts
    // the state it is already in.
    animator->Play("Idle");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
    // The third argument is a fraction of the state's length, not seconds: 0.5 means 0.25 s into
    // Attack.
    animator->Play("Attack", 0, 0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
    // Idle's start event was already recorded in the first four frames, so the list is emptied to
    // count just the new entry.
    Calls().clear();
    animator->Play("Idle");
    Frames(1, kFrame);
    EXPECT_EQ(CallCount("OnBegin"), 1);  // entered from its start again
}

// Unknown names change nothing: the animator ends in the state it began in. Two writes and a read
// of the same unknown parameter give one line in the log, so a script that sets it in each frame
// does not flood the log.
TEST_F(AnimationTest, AnimatorLogsUnknownNamesAndIgnoresThem) {
    LogCapture log;
    Animator* animator = StateMachine();
    animator->SetBool("Charging", true);
    animator->SetBool("Charging", true);
    EXPECT_FALSE(animator->GetBool("Charging"));
    EXPECT_EQ(LinesWith(log, "'Charging'"), 1);
    animator->Play("Dance");
    EXPECT_TRUE(log.Contains("'Dance'"));
    // Attack does exist; it is the layer that is refused, because states are played on layer 0.
    animator->Play("Attack", 1);
    EXPECT_TRUE(log.Contains("layer 1"));
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

// ---- Data files -------------------------------------------------------------------------

TEST_F(AnimationTest, ClipSetIsReadOnceAndKeptByName) {
    auto first = ClipSet::Load("Knight");
    ASSERT_NE(first->Find("Walk"), nullptr);
    // A clip with "loop": true gets Loop, and one without the key gets Once.
    EXPECT_EQ(first->Find("Walk")->wrapMode, WrapMode::Loop);
    EXPECT_EQ(first->Find("Attack")->wrapMode, WrapMode::Once);
    EXPECT_EQ(first->Find("Edges")->events.front().function, "OnBegin");  // sorted by time
    EXPECT_EQ(first->Find("Nope"), nullptr);
    // The second Load hands back the same set, so players with the same clip set share its data.
    EXPECT_EQ(ClipSet::Load("Knight"), first);
}

// A file's text and a piece of the error it must cause. For clip sets the piece may stand anywhere
// in the message; for controllers it must follow directly after the file name.
struct BrokenFile {
    const char* text;  // nullptr: no file at all
    const char* fault;
};

// Load throws for a broken set, and the message must begin with the full path and name the faulty
// field by its place in the data, such as clips.A.events[0].time.
TEST_F(AnimationTest, BrokenClipSetIsALoadErrorNamingFileAndField) {
    const BrokenFile cases[] = {
        {nullptr, "no such file"},
        {"{ \"clips\": { ", "malformed JSON"},
        {"[]", "expected an object"},
        {R"({ "clip": {} })", "clip: unknown key"},
        {R"({})", "clips: missing"},
        {R"({ "clips": { "A": { "loop": true } } })", "clips.A.length: missing"},
        {R"({ "clips": { "A": { "length": 0 } } })", "clips.A.length: expected seconds above 0"},
        {R"({ "clips": { "A": { "length": "1" } } })", "clips.A.length: expected a number"},
        {R"({ "clips": { "A": { "length": 1, "loop": 1 } } })", "clips.A.loop: expected true"},
        {R"({ "clips": { "A": { "length": 1, "speed": 1 } } })", "clips.A.speed: unknown key"},
        {R"({ "clips": { "A": { "length": 1, "events": [ { "time": 1.5, "function": "F" } ] } } })",
         "clips.A.events[0].time: "},
        {R"({ "clips": { "A": { "length": 1, "events": [ { "time": 0.5 } ] } } })",
         "clips.A.events[0].function: missing"},
        {R"({ "clips": { "A": { "length": 1, "events": [ { "time": 0.5, "function": "" } ] } } })",
         "clips.A.events[0].function: expected a method name"},
    };
    int n = 0;
    for (const BrokenFile& c : cases) {
        SCOPED_TRACE(c.fault);
        // Clip sets are kept by name, so each case needs a name of its own. For the case without
        // text the number is used up but no file is written.
        const std::string name = "Broken" + std::to_string(++n);
        if (c.text) Write("animations/" + name + ".json", c.text);
        const std::string file = Resources::AssetsRoot() + "/animations/" + name + ".json";
        try {
            ClipSet::Load(name);
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            const std::string message = e.what();
            // rfind with position 0 tests just the start of the message, so 0 means that the
            // message begins with the file's path.
            EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << message;
        }
    }
}

// Here the file is read while the object wakes, so the error has to end up in the log and not
// leave StateMachine as an exception. Each case expects a message and an animator that entered no
// state.
TEST_F(AnimationTest, BrokenControllerIsLoggedWithFileAndFieldAndLeavesNoState) {
    const BrokenFile cases[] = {
        {nullptr, "no such file"},
        {R"({ "states": { "Idle": { "length": 1 } } })", "defaultState: missing"},
        {R"({ "defaultState": "Run", "states": { "Idle": { "length": 1 } } })",
         "defaultState: no state 'Run'"},
        {R"({ "defaultState": "Idle", "states": {} })", "states: expected at least one state"},
        {R"({ "defaultState": "Idle", "states": { "Any": { "length": 1 } } })", "states.Any: "},
        {R"({ "defaultState": "Idle", "states": { "Idle": {} } })", "states.Idle.length: missing"},
        {R"({ "parameters": { "Attacking": 0 }, "defaultState": "Idle",
              "states": { "Idle": { "length": 1 } } })",
         "parameters.Attacking: expected true or false"},
        {R"({ "defaultState": "Idle", "states": { "Idle": { "length": 1 } },
              "transitions": [ { "from": "Any", "to": "Attack" } ] })",
         "transitions[0].to: no state 'Attack'"},
        {R"({ "defaultState": "Idle", "states": { "Idle": { "length": 1 } },
              "transitions": [ { "to": "Idle" } ] })",
         "transitions[0].from: missing"},
        {R"({ "defaultState": "Idle", "states": { "Idle": { "length": 1 } },
              "transitions": [ { "from": "Idle", "to": "Idle", "when": { "Charging": true } } ] })",
         "transitions[0].when.Charging: no parameter 'Charging'"},
        {R"({ "defaultState": "Idle", "states": { "Idle": { "length": 1 } },
              "transitions": [ { "from": "Idle", "to": "Idle", "exitTime": -1 } ] })",
         "transitions[0].exitTime: "},
        {R"({ "defaultState": "Idle", "states": { "Idle": { "length": 1 } },
              "transitions": { "from": "Idle" } })",
         "transitions: expected a list"},
    };
    int n = 0;
    for (const BrokenFile& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string name = "Broken" + std::to_string(++n);
        if (c.text) Write("animators/" + name + ".json", c.text);
        const std::string file = Resources::AssetsRoot() + "/animators/" + name + ".json";
        // Created inside the loop and before the animator, so it holds this case's messages and is
        // already listening when the controller is read.
        LogCapture log;
        Animator* animator = StateMachine(name);
        EXPECT_TRUE(log.Contains(file + ": " + c.fault))
            << (log.Lines().empty() ? "(nothing logged)" : log.Lines()[0]);
        EXPECT_EQ(animator->CurrentStateName(), "");
        Frames(1, kFrame);  // and it does no harm afterwards
    }
}

// The same fault that Load throws for is logged when a component meets it on waking. The player
// stays usable, and Play then just answers false.
TEST_F(AnimationTest, BrokenClipSetOfAPlayerIsLoggedWhenItWakes) {
    Write("animations/Broken.json", R"({ "clips": { "A": { "length": -1 } } })");
    LogCapture log;
    Animation* a = Player("Broken");
    EXPECT_TRUE(log.Contains(Resources::AssetsRoot() + "/animations/Broken.json: clips.A.length"));
    EXPECT_FALSE(a->Play("A"));
}

// Here the fields come from template data and not from code, which works only if both components
// are registered with fields of these names. The two speeds differ so that each can be seen in its
// own result.
TEST_F(AnimationTest, SceneDataFillsTheRegisteredFields) {
    Template("Units/Knight", R"({ "components": {
        "Animation": { "clipSet": "Knight", "defaultClip": "Walk", "playAutomatically": true,
                       "speed": 0.5 },
        "Animator": { "controller": "Knight", "speed": 2 } } })");
    GameObject* knight = Instantiate(Resources::Load("Units/Knight"));
    auto* a = knight->GetComponent<Animation>();
    auto* animator = knight->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(animator, nullptr);
    // The default clip starts and also moves on within this first frame: 0.125 * 0.5 = 0.0625 s.
    // The animator adds 0.125 * 2 = 0.25 s, a quarter of Idle's 1 s.
    Frames(1, kFrame);
    EXPECT_TRUE(a->IsPlaying("Walk"));
    EXPECT_FLOAT_EQ(a->Time(), 0.0625f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);
}

}  // namespace

#include "versus/GameManagerMultiplayer.h"

#include <cstdio>
#include <string>

#include "battle/Castle.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "platform/navigation/Navigation.h"
#include "platform/net/NetManager.h"
#include "platform/net/NetReader.h"
#include "platform/net/NetRegistry.h"
#include "platform/net/NetWriter.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "versus/CharacterManagerMultiplayer.h"
#include "versus/HostJoinOverlay.h"
#include "versus/MatchPlayers.h"
#include "versus/MessageSides.h"
#include "versus/VersusTags.h"

using namespace platform;
using versus::FromWire;
using versus::ToWire;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kDefeatColor{0.9f, 0.2f, 0.2f, 0.95f};
const Color kVictoryColor{0, 0.7f, 0.8f, 0.95f};

// A flag is on a player's side when both stand on the same side of x = 0; a player at 0 has
// no side.
bool SameSide(float flagX, float playerX) {
    return (flagX < 0 && playerX < 0) || (flagX > 0 && playerX > 0);
}

void ColourFlags(float playerX, Color color) {
    for (GameObject* flag : World::FindGameObjectsWithTag(versus::kFlagTag)) {
        if (!SameSide(flag->transform().Position().x, playerX)) continue;
        for (BoxVisual* visual : flag->GetComponentsInChildren<BoxVisual>(true)) {
            visual->color = color;
        }
    }
}

std::string Truncated(float value) { return std::to_string(static_cast<int>(value)); }

// A bar's share of its own side's start total; an empty start total shows an empty bar.
float Fill(float lives, float start) { return start > 0 ? lives / start : 0.0f; }

void SetText(GameObject* object, const std::string& text) {
    if (!object) return;
    if (auto* t = object->GetComponentInChildren<Text>(true)) t->text = text;
}

void SetBar(GameObject* object, float fill, Color color) {
    if (!object) return;
    if (auto* image = object->GetComponent<Image>()) {
        image->fillAmount = fill;
        image->color = color;
    }
}

CanvasGroup* GroupOf(GameObject* object) {
    return object ? object->GetComponent<CanvasGroup>() : nullptr;
}

template <class T>
T* Named(const char* name) {
    GameObject* object = versus::FindNamed(name);
    return object ? object->GetComponentInChildren<T>(true) : nullptr;
}

}  // namespace

void GameManagerMultiplayer::Register() {
    using Self = GameManagerMultiplayer;
    TypeRegistry::Register<Self>("GameManagerMultiplayer")
        .Field("fadespeed", &Self::fadespeed)
        .Field("cam", &Self::cam)
        .Method("backToMenu", &Self::backToMenu);
    NetRegistry::RegisterRemoteCall<Self>(kRpcEndBattle, &HandleRpcEndBattle);
    NetRegistry::RegisterClass<Self>("GameManagerMultiplayer", 0);
}

bool GameManagerMultiplayer::OnSerialize(NetWriter& /*writer*/, bool /*initialState*/) {
    return false;
}

void GameManagerMultiplayer::OnDeserialize(NetReader& /*reader*/, bool /*initialState*/) {}

CharacterManagerMultiplayer* GameManagerMultiplayer::Army() const {
    return gameObject()->GetComponent<CharacterManagerMultiplayer>();
}

// Castle parts are the direct children without a camera; flags of the object's side take
// the side colour.
void GameManagerMultiplayer::TagSide(const char* castleTag, Color flagColor) {
    for (const Ref<GameObject>& ref : gameObject()->Children()) {
        GameObject* child = ref.Get();
        if (child && !child->GetComponent<Camera>()) child->tag = castleTag;
    }
    ColourFlags(transform().Position().x, flagColor);
}

// ---- Becoming the local player and starting ---------------------------------------------

void GameManagerMultiplayer::OnStartLocalPlayer() {
    // Two controllers already: this player joined a host that is there.
    if (versus::MatchControllerCount() == 2) {
        TagSide(versus::kPlayer2Castle, kBlue);
    } else {
        TagSide(versus::kPlayer1Castle, kRed);
        if (CharacterManagerMultiplayer* army = Army()) army->host = true;
    }
    if (GameObject* camera = cam.Get()) camera->SetActive(true);
}

void GameManagerMultiplayer::Start() {
    const float x = transform().Position().x;
    transform().SetLocalRotation(x < 0 ? Quat::Euler(0, 180, 0) : Quat::Identity());
    if (!IsLocalPlayer()) {
        if (World::FindWithTag(versus::kPlayer1Castle)) {
            TagSide(versus::kPlayer2Castle, kBlue);
        } else {
            TagSide(versus::kPlayer1Castle, kRed);
        }
        return;
    }
    FindInterface();
    if (CanvasGroup* group = GroupOf(connectionPanel.Get())) _fadeAlpha = group->alpha;
    battleEnded = false;
    SumCastleLives();
    player1CastleStart = player1CastleLives;
    // Each bar keeps its own side's start total; the second player's parts may not be tagged
    // yet (on the host it has not joined), so that total is taken once they are.
    player2CastleStart = player2CastleLives;
}

void GameManagerMultiplayer::FindInterface() {
    leftCastleText = versus::FindNamed("Left castle strength text");
    rightCastleText = versus::FindNamed("Right castle strength text");
    leftCastleBar = versus::FindNamed("Left castle strength bar");
    rightCastleBar = versus::FindNamed("Right castle strength bar");
    connectionPanel = versus::FindNamed("Connection");
    battleResultPanel = versus::FindNamed("Battle result");
    resultTitle = versus::FindNamed("result title");
    durationText = Named<Text>("duration");
    killedEnemiesText = Named<Text>("killed enemies");
    killedAlliesText = Named<Text>("killed allies");
    _opponentLeftPanel = versus::FindNamed("Opponent left");
    _opponentLeftText = Named<Text>("Opponent left text");
    if (GameObject* panel = battleResultPanel.Get()) panel->SetActive(false);
    if (GameObject* panel = _opponentLeftPanel.Get()) panel->SetActive(false);
}

// ---- Every frame --------------------------------------------------------------------------

void GameManagerMultiplayer::Update() {
    if (!IsLocalPlayer()) return;
    WatchForALeftOpponent();
    if (!versus::BothPlayersPresent()) {
        Time::SetTimeScale(0);
    } else {
        // The ground is walked around both players' castles, which are all there now.
        if (!_bothWereIn) NavMesh::BuildFromScene();
        _bothWereIn = true;
        if (!battleEnded) battleTime += Time::DeltaTime();
        FadeConnectionPanel();
        ShowTotals();
        if (Army() && Army()->host) EndWhenACastleIsGone();
    }
    FadeInResultAndFreeze();
}

void GameManagerMultiplayer::FadeConnectionPanel() {
    GameObject* panel = connectionPanel.Get();
    if (panel && panel->ActiveSelf() && !_fading) {
        Time::SetTimeScale(1);
        _fading = true;
        HostJoinOverlay::Hide();
    }
    if (_fading && _fadeAlpha > 0) {
        _fadeAlpha -= Time::DeltaTime() * fadespeed;
        if (CanvasGroup* group = GroupOf(panel)) group->alpha = _fadeAlpha;
        return;
    }
    if (_fadeAlpha <= 0) {
        _fading = false;
        if (panel) panel->SetActive(false);
    }
}

void GameManagerMultiplayer::ShowTotals() {
    SumCastleLives();
    if (player1CastleStart <= 0) player1CastleStart = player1CastleLives;
    if (player2CastleStart <= 0) player2CastleStart = player2CastleLives;
    const float fill1 = Fill(player1CastleLives, player1CastleStart);
    const float fill2 = Fill(player2CastleLives, player2CastleStart);
    // Each player sees its own castles on the left in its own colour.
    const bool host = Army() && Army()->host;
    SetText(leftCastleText.Get(), Truncated(host ? player1CastleLives : player2CastleLives));
    SetText(rightCastleText.Get(), Truncated(host ? player2CastleLives : player1CastleLives));
    SetBar(leftCastleBar.Get(), host ? fill1 : fill2, host ? kRed : kBlue);
    SetBar(rightCastleBar.Get(), host ? fill2 : fill1, host ? kBlue : kRed);
}

void GameManagerMultiplayer::EndWhenACastleIsGone() {
    if (_endSent) return;
    if (player1CastleLives > 0 && player2CastleLives > 0) return;
    _endSent = true;
    CharacterManagerMultiplayer* army = Army();
    CallRpcEndBattle(player1CastleLives, player2CastleLives, battleTime, army->player1kills,
                     army->player2kills);
}

void GameManagerMultiplayer::FadeInResultAndFreeze() {
    if (!battleEnded) return;
    CanvasGroup* group = GroupOf(battleResultPanel.Get());
    if (group && group->alpha < 1) {
        group->alpha += Time::DeltaTime() * fadespeed;
    } else if (Time::TimeScale() != 0) {
        Time::SetTimeScale(0);
        if (NetManager::IsServerActive()) NetManager::Stop();
    }
}

// A player who closed the game or lost the connection leaves the other frozen in time: tell
// the one who stayed, and give them the way back.
void GameManagerMultiplayer::WatchForALeftOpponent() {
    if (!_bothWereIn || battleEnded || OpponentLeftShown()) return;
    const bool sessionEnded = !NetManager::IsServerActive() && !NetManager::IsClientActive();
    if (versus::BothPlayersPresent() && !sessionEnded) return;
    Time::SetTimeScale(0);
    GameObject* panel = _opponentLeftPanel.Get();
    if (!panel) return;
    if (Text* text = _opponentLeftText.Get()) {
        const std::string& reason = NetManager::DisconnectReason();
        text->text = "The other player left the battle." +
                     (reason.empty() ? std::string() : "\n(" + reason + ")");
    }
    panel->SetActive(true);
    Log::Warning("Versus: the other player left");
}

bool GameManagerMultiplayer::OpponentLeftShown() const {
    const GameObject* panel = _opponentLeftPanel.Get();
    return panel && panel->ActiveSelf();
}

// ---- Castle totals ------------------------------------------------------------------------

void GameManagerMultiplayer::SumCastleLives() {
    player1CastleLives = 0;
    player2CastleLives = 0;
    auto sum = [](const char* tag) {
        float total = 0;
        for (GameObject* part : World::FindGameObjectsWithTag(tag)) {
            const Castle* castle = part->GetComponent<Castle>();
            if (castle && castle->lives > 0) total += castle->lives;
        }
        return total;
    };
    player2CastleLives = sum(versus::kPlayer2Castle);
    player1CastleLives = sum(versus::kPlayer1Castle);
}

// ---- The end of the battle ----------------------------------------------------------------

void GameManagerMultiplayer::endBattle(float player1Castle, float player2Castle, float duration,
                                       int player1Kills, int player2Kills) {
    const CharacterManagerMultiplayer* army = Army();
    const bool h = army && army->host;
    if (battleEnded || !IsLocalPlayer()) return;
    GameObject* panel = battleResultPanel.Get();
    if (CanvasGroup* group = GroupOf(panel)) group->alpha = 0;
    Image* image = panel ? panel->GetComponent<Image>() : nullptr;
    const bool ownGone = h ? player1Castle <= 0 : player2Castle <= 0;
    const bool otherGone = h ? player2Castle <= 0 : player1Castle <= 0;
    if (ownGone || otherGone) {
        SetText(resultTitle.Get(), ownGone ? "DEFEAT" : "VICTORY");
        if (image) image->color = ownGone ? kDefeatColor : kVictoryColor;
    }
    if (Text* t = killedEnemiesText.Get()) t->text = std::to_string(h ? player1Kills : player2Kills);
    if (Text* t = killedAlliesText.Get()) t->text = std::to_string(h ? player2Kills : player1Kills);
    if (Text* t = durationText.Get()) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1fs", static_cast<double>(duration));
        t->text = seconds;
    }
    if (panel) panel->SetActive(true);
    battleEnded = true;
}

void GameManagerMultiplayer::backToMenu() {
    NetManager::Stop();
    HostJoinOverlay::Show();
    SceneManager::LoadScene(SceneManager::ActiveSceneName());
}

void GameManagerMultiplayer::CallRpcEndBattle(float player1Castle, float player2Castle,
                                              float battleTime, int player1Kills,
                                              int player2Kills) {
    if (!versus::CanSendRemoteCall("RpcEndBattle")) return;
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::RemoteCall, kRpcEndBattle);
    writer.WriteFloat(player1Castle);
    writer.WriteFloat(player2Castle);
    writer.WriteFloat(battleTime);
    writer.WritePackedUInt32(ToWire(player1Kills));
    writer.WritePackedUInt32(ToWire(player2Kills));
    SendRemoteCall(writer, 0, "RpcEndBattle");
}

void GameManagerMultiplayer::HandleRpcEndBattle(NetComponent& component, NetReader& reader) {
    if (!versus::CanReceiveRemoteCall("RpcEndBattle")) return;
    const float player1Castle = reader.ReadFloat();
    const float player2Castle = reader.ReadFloat();
    const float battleTime = reader.ReadFloat();
    const int player1Kills = FromWire(reader.ReadPackedUInt32());
    const int player2Kills = FromWire(reader.ReadPackedUInt32());
    if (!reader.Complete("RpcEndBattle")) return;
    static_cast<GameManagerMultiplayer&>(component).RpcEndBattle(
        player1Castle, player2Castle, battleTime, player1Kills, player2Kills);
}

// The result goes to this machine's own match controller, whatever object the call came on.
// That controller is the root of the main camera; without a main camera (or when its root is
// not a player object) it is the network layer's own player object.
void GameManagerMultiplayer::RpcEndBattle(float player1Castle, float player2Castle,
                                          float battleTime, int player1Kills, int player2Kills) {
    Log::Info("RpcEndBattle " + versus::Text(Vec3(player1Castle, player2Castle, battleTime)) +
              " " + std::to_string(player1Kills) + " " + std::to_string(player2Kills));
    GameManagerMultiplayer* local = nullptr;
    if (Camera* camera = Camera::Main()) {
        local = camera->gameObject()->Root()->GetComponent<GameManagerMultiplayer>();
    }
    if (!local) local = versus::LocalMatchController();
    if (!local) {
        Log::Warning("RpcEndBattle: no player object of this machine to show the result on");
        return;
    }
    local->endBattle(player1Castle, player2Castle, battleTime, player1Kills, player2Kills);
}

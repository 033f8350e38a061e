#pragma once
// The match controller of one player object. On every copy it turns the object to its side
// and tags and colours that side's castle parts and flags; on this machine's own player object
// it also runs the match: time stands still until both players are in, the connection panel
// fades out, both castle totals show as texts and bars, the battle time counts, and on the host
// the battle ends once one side's castles are gone (RpcEndBattle shows the result everywhere).
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/net/NetComponent.h"
#include "platform/ui/UI.h"
#include "versus/MessageIds.h"

class CharacterManagerMultiplayer;

class GameManagerMultiplayer : public platform::NetComponent {
public:
    static void Register();

    static constexpr std::uint32_t kRpcEndBattle = 0x89bfd7be;

    // Scene data.
    float fadespeed = 0;
    platform::Ref<platform::GameObject> cam;

    // Found by name at the local start.
    platform::Ref<platform::GameObject> leftCastleText;
    platform::Ref<platform::GameObject> rightCastleText;
    platform::Ref<platform::GameObject> leftCastleBar;
    platform::Ref<platform::GameObject> rightCastleBar;
    platform::Ref<platform::GameObject> battleResultPanel;
    platform::Ref<platform::GameObject> resultTitle;
    platform::Ref<platform::Text> durationText;
    platform::Ref<platform::Text> killedEnemiesText;
    platform::Ref<platform::Text> killedAlliesText;

    float player1CastleStart = 0;
    float player2CastleStart = 0;
    float player1CastleLives = 0;
    float player2CastleLives = 0;
    float battleTime = 0;

    static inline platform::Ref<platform::GameObject> connectionPanel;
    // The result is shown: the timer stops, the touch buttons hide, time freezes.
    static inline bool battleEnded = false;

    void OnStartLocalPlayer() override;
    void Start() override;
    void Update() override;

    void SumCastleLives();
    void endBattle(float player1Castle, float player2Castle, float duration, int player1Kills,
                   int player2Kills);
    // The result panel's (and the left-player notice's) way back to the host-and-join overlay.
    void backToMenu();

    void CallRpcEndBattle(float player1Castle, float player2Castle, float battleTime,
                          int player1Kills, int player2Kills);
    void RpcEndBattle(float player1Castle, float player2Castle, float battleTime,
                      int player1Kills, int player2Kills);

    bool OnSerialize(platform::NetWriter& writer, bool initialState) override;
    void OnDeserialize(platform::NetReader& reader, bool initialState) override;

    bool Fading() const { return _fading; }
    bool OpponentLeftShown() const;

private:
    static void HandleRpcEndBattle(platform::NetComponent& component, platform::NetReader& reader);

    CharacterManagerMultiplayer* Army() const;
    void TagSide(const char* castleTag, platform::Color flagColor);
    void FindInterface();
    void FadeConnectionPanel();
    void ShowTotals();
    void EndWhenACastleIsGone();
    void FadeInResultAndFreeze();
    void WatchForALeftOpponent();

    bool _fading = false;
    float _fadeAlpha = 0;
    // Both players were in at least once: a later absence means one of them left.
    bool _bothWereIn = false;
    // The host has told every machine the result; it tells them once.
    bool _endSent = false;
    platform::Ref<platform::GameObject> _opponentLeftPanel;
    platform::Ref<platform::Text> _opponentLeftText;
};

static_assert(GameManagerMultiplayer::kRpcEndBattle ==
              MessageHash(u"GameManagerMultiplayer:Rpc:RpcEndBattle"));

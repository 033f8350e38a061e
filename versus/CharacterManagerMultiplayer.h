#pragma once
// The army of one versus player, on its player object next to the match controller. The local
// player's manager earns gold, builds the unit buttons, deploys where the player taps its half
// of the battlefield (the host creates the unit itself, the joining player asks the server with
// CmdSpawnUnit), charges, arms and drops the bomb, runs the box selection of its own units and
// shows the warnings. Every copy receives the kill reports and shows the kill labels.
//
// Gold never travels. The host keeps a shadow ledger of the joining player's gold and bomb
// charge and checks every deploy and bomb that player asks for against it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/net/NetComponent.h"
#include "platform/ui/UI.h"
#include "versus/MessageIds.h"
#include "versus/ShadowLedger.h"
#include "versus/troop.h"

class CharacterManagerMultiplayer : public platform::NetComponent {
public:
    static void Register();

    static constexpr std::uint32_t kCmdSpawnUnit = 0xa546aaa9;
    static constexpr std::uint32_t kCmdSpawnExplosion = 0x24325110;
    static constexpr std::uint32_t kCmdEnemyUnitKilled = 0x93460c53;
    static constexpr std::uint32_t kRpcAddTags = 0xf92bc14e;
    static constexpr std::uint32_t kRpcEnemyUnitKilled = 0x483d01bd;

    // Scene data.
    platform::Color rectangleStyle{0.3f, 0.9f, 0.3f, 0.25f};  // fill of the selection box
    platform::TemplateRef newUnitEffect;
    bool highlightSelectedButton = false;
    platform::Color buttonHighlight;
    platform::TemplateRef button;
    float bombLoadingSpeed = 0;
    float BombRange = 0;
    platform::TemplateRef bombExplosion;
    platform::TemplateRef killLabel;
    bool ownHalfOnly = false;
    float maxGold = 0;
    float addGoldTime = 0;
    int addGold = 0;
    std::vector<platform::Ref<troop>> troops;
    float gold = 0;
    std::string cursorTexture;   // the pointer outside selection mode
    std::string cursorTexture1;  // the pointer in selection mode

    // Set by the code.
    static inline platform::Ref<platform::GameObject> target;  // the move-order marker
    static inline bool selectionMode = false;
    bool host = false;
    int player1kills = 0;
    int player2kills = 0;
    int selectedUnit = 0;
    platform::Vec2 selectionStart;
    platform::Vec2 selectionEnd;
    bool drawSelectionBox = false;
    bool draggingSelection = false;
    std::vector<platform::Ref<platform::GameObject>> ownUnits;
    platform::Ref<platform::GameObject> goldWarning;
    platform::Ref<platform::GameObject> characterButtons;
    platform::Ref<platform::GameObject> characterSelectionButton;
    platform::Ref<platform::Image> goldBar;
    platform::Ref<platform::Text> goldText;
    platform::Ref<platform::GameObject> bombLoadingBar;
    platform::Ref<platform::GameObject> bombButton;
    float bombCharge = 0;
    bool bombArmed = false;
    platform::Ref<platform::GameObject> bombRangeIndicator;
    platform::Ref<platform::GameObject> deployWarning1;
    platform::Ref<platform::GameObject> deployWarning2;
    platform::Ref<platform::GameObject> killsList;

    void Start() override;
    void Update() override;

    void AddGold();
    void selectUnit(int index);
    void selectCharacters();
    void placeBomb();
    void OnBombButton();
    void OnCharacterSelectionButton();
    void enemyUnitKilled(const std::string& tag, const std::string& unitType);

    // The price of a troop entry, or -1 when the index names none.
    int PriceOf(int index) const;
    // The selection box as the screen shows it, origin at the top (x, y, width, height).
    platform::Rect SelectionRect(float screenHeight) const;
    // Selects the own units inside the box; the box only adds to the selection.
    void ApplySelectionBox(float screenHeight);
    // A tap (or click) on the battlefield at a hit, as the frame's input gave it.
    void Tap(platform::GameObject& hitObject, platform::Vec3 hitPoint, bool pointerOverUI);
    const ShadowLedger& Ledger() const { return _ledger; }

    void CallCmdSpawnUnit(platform::Vec3 position, int troopIndex);
    void CallCmdSpawnExplosion(platform::Vec3 position);
    void CallCmdEnemyUnitKilled(std::string_view tag, std::string_view unitType);
    void CallRpcAddTags(platform::GameObject* unit, std::string_view tag,
                        std::string_view attackTag, std::string_view castleAttackTag,
                        platform::Color sideColor);
    void CallRpcEnemyUnitKilled(std::string_view tag, std::string_view unitType);

    void CmdSpawnUnit(platform::Vec3 position, int troopIndex);
    void CmdSpawnExplosion(platform::Vec3 position);
    void CmdEnemyUnitKilled(const std::string& tag, const std::string& unitType);
    void RpcAddTags(platform::GameObject* unit, const std::string& tag,
                    const std::string& attackTag, const std::string& castleAttackTag,
                    platform::Color sideColor);
    void RpcEnemyUnitKilled(const std::string& tag, const std::string& unitType);

    bool OnSerialize(platform::NetWriter& writer, bool initialState) override;
    void OnDeserialize(platform::NetReader& reader, bool initialState) override;

private:
    static void HandleCmdSpawnUnit(platform::NetComponent& component, platform::NetReader& reader);
    static void HandleCmdSpawnExplosion(platform::NetComponent& component,
                                        platform::NetReader& reader);
    static void HandleCmdEnemyUnitKilled(platform::NetComponent& component,
                                         platform::NetReader& reader);
    static void HandleRpcAddTags(platform::NetComponent& component, platform::NetReader& reader);
    static void HandleRpcEnemyUnitKilled(platform::NetComponent& component,
                                         platform::NetReader& reader);

    void FindInterface();
    void BuildUnitButtons();
    void ChargeBomb();
    void ReadPointer();
    bool TryDeploy(platform::GameObject& hitObject, platform::Vec3 hitPoint, bool pointerOverUI);
    void DeployAsHost(int index, platform::Vec3 at);
    void DropBomb(platform::Vec3 at);
    void KillUnitsNear(const char* tag, platform::Vec3 at);
    void MoveBombIndicator(bool hit, platform::Vec3 at, bool pointerOverUI);
    void DragSelectionBox();
    void ShowGoldAndButtons();
    void DrawSelectionBox();
    void ShowKillLabel(const std::string& unitType);
    platform::Routine ShowGoldWarning();
    platform::Routine ShowDeployWarning(int which);

    // On the host, the copy of the joining player's object: its reckoned purse.
    bool KeepsShadowLedger() const;
    void ShadowIncome();
    bool Refuse(std::string_view command, const std::string& why) const;

    ShadowLedger _ledger;
    platform::Ref<platform::GameObject> _selectionBox;
};

static_assert(CharacterManagerMultiplayer::kCmdSpawnUnit ==
              MessageHash(u"CharacterManagerMultiplayer:Cmd:CmdSpawnUnit"));
static_assert(CharacterManagerMultiplayer::kCmdSpawnExplosion ==
              MessageHash(u"CharacterManagerMultiplayer:Cmd:CmdSpawnExplosion"));
static_assert(CharacterManagerMultiplayer::kCmdEnemyUnitKilled ==
              MessageHash(u"CharacterManagerMultiplayer:Cmd:CmdEnemyUnitKilled"));
static_assert(CharacterManagerMultiplayer::kRpcAddTags ==
              MessageHash(u"CharacterManagerMultiplayer:Rpc:RpcAddTags"));
static_assert(CharacterManagerMultiplayer::kRpcEnemyUnitKilled ==
              MessageHash(u"CharacterManagerMultiplayer:Rpc:RpcEnemyUnitKilled"));

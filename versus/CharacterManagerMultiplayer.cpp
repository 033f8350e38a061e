/*
 * Runs one player's side of a versus match: gold, unit buttons, deployment, the bomb, box
 * selection and kill labels. Update drives this on the local player's copy, where a tap becomes a
 * deployment or a bomb; the host carries it out directly and a joining player requests it with a
 * command. The host's copy of a joining player keeps a shadow ledger of gold and bomb charge and
 * checks those commands against it. New units then get their tags and colour by remote call. Start
 * has to run first, since it fills the interface references and the ledger.
 */
#include "versus/CharacterManagerMultiplayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/Window.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/input/Input.h"
#include "platform/net/NetManager.h"
#include "platform/net/NetReader.h"
#include "platform/net/NetRegistry.h"
#include "platform/net/NetWriter.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "platform/ui/FigureImage.h"
#include "versus/CharacterMultiplayer.h"
#include "versus/DeployRules.h"
#include "versus/MatchPlayers.h"
#include "versus/MessageSides.h"
#include "versus/MobileMultiplayer.h"
#include "versus/VersusTags.h"

using namespace platform;

namespace {

// Red serves three things: the bar of an uncharged bomb, the selection button while the mode is
// on, and the health bars of the host's units. Changing it changes all three.
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kWhite{1, 1, 1, 1};
const Color kGreyed{0.7f, 0.7f, 0.7f, 1};
const Color kCharged{0, 1, 1, 1};

// Unit buttons side by side in "Character buttons", kill labels one under the other.
constexpr float kUnitButtonStride = 118;
constexpr float kKillLabelStride = 30;
// A lit circle on the ground shows where the bomb would fall.
constexpr float kBombIndicatorHeight = 75;

// The general number format: 12 shows as 12, 12.5 as 12.5.
std::string General(float value) {
    // %g keeps six significant digits and drops trailing zeros, so 100000 shows in full but
    // 1234567 shows as 1.23457e+06. Its longest results fit easily in 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string Upper(std::string text) {
    // The cast to unsigned char matters: toupper is undefined for the negative values a plain char
    // can hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Taps deploy only while the touch deploy mode is on, when there are touch controls at all.
bool TouchAllowsDeploy() {
    return !versus::TouchControlsPresent() || MobileMultiplayer::deployMode;
}

}  // namespace

void CharacterManagerMultiplayer::Register() {
    using Self = CharacterManagerMultiplayer;
    // The names "AddGold" and "ShadowIncome" are the same strings that Start hands to
    // InvokeRepeating, so a rename has to be made in both places.
    TypeRegistry::Register<Self>("CharacterManagerMultiplayer")
        .Field("rectangleStyle", &Self::rectangleStyle)
        .Field("newUnitEffect", &Self::newUnitEffect)
        .Field("highlightSelectedButton", &Self::highlightSelectedButton)
        .Field("buttonHighlight", &Self::buttonHighlight)
        .Field("button", &Self::button)
        .Field("bombLoadingSpeed", &Self::bombLoadingSpeed)
        .Field("BombRange", &Self::BombRange)
        .Field("bombExplosion", &Self::bombExplosion)
        .Field("killLabel", &Self::killLabel)
        .Field("ownHalfOnly", &Self::ownHalfOnly)
        .Field("maxGold", &Self::maxGold)
        .Field("addGoldTime", &Self::addGoldTime)
        .Field("addGold", &Self::addGold)
        .Field("troops", &Self::troops)
        .Field("gold", &Self::gold)
        .Field("cursorTexture", &Self::cursorTexture)
        .Field("cursorTexture1", &Self::cursorTexture1)
        .Method("AddGold", &Self::AddGold)
        .Method("ShadowIncome", &Self::ShadowIncome)
        .Method("selectCharacters", &Self::selectCharacters)
        .Method("placeBomb", &Self::placeBomb)
        .Method("OnBombButton", &Self::OnBombButton)
        .Method("OnCharacterSelectionButton", &Self::OnCharacterSelectionButton);
    NetRegistry::RegisterCommand<Self>(kCmdSpawnUnit, &HandleCmdSpawnUnit);
    NetRegistry::RegisterCommand<Self>(kCmdEnemyUnitKilled, &HandleCmdEnemyUnitKilled);
    NetRegistry::RegisterCommand<Self>(kCmdSpawnExplosion, &HandleCmdSpawnExplosion);
    NetRegistry::RegisterRemoteCall<Self>(kRpcAddTags, &HandleRpcAddTags);
    NetRegistry::RegisterRemoteCall<Self>(kRpcEnemyUnitKilled, &HandleRpcEnemyUnitKilled);
    NetRegistry::RegisterClass<Self>("CharacterManagerMultiplayer", 0);
}

bool CharacterManagerMultiplayer::OnSerialize(NetWriter& /*writer*/, bool /*initialState*/) {
    return false;
}

void CharacterManagerMultiplayer::OnDeserialize(NetReader& /*reader*/, bool /*initialState*/) {}

// ---- Start --------------------------------------------------------------------------------

void CharacterManagerMultiplayer::Start() {
    // Looked up on every copy, before the local-player check, because kill reports arrive on the
    // host's player object, which is not the local player on the joining machine.
    killsList = versus::FindNamed("Kills list");
    if (KeepsShadowLedger()) {
        // The ledger starts from this copy's configured gold and earns at the same interval as the
        // player's own count, so that the two sums stay close without being sent.
        _ledger.Reset(gold);
        // A zero or negative addGoldTime turns the income off instead of repeating without a
        // pause.
        if (addGoldTime > 0) InvokeRepeating("ShadowIncome", 1, addGoldTime);
    }
    if (!IsLocalPlayer()) return;
    FindInterface();
    BuildUnitButtons();
    if (addGoldTime > 0) InvokeRepeating("AddGold", 1, addGoldTime);
    bombArmed = false;
}

// A lookup may come back empty, and later code checks the reference before use, so a scene
// without, say, a gold bar still runs. The warnings, the marker, the bomb circle and the selection
// box are hidden here until something needs them.
void CharacterManagerMultiplayer::FindInterface() {
    characterSelectionButton = versus::FindNamed("Character selection button");
    target = versus::FindNamed("target");
    if (GameObject* marker = target.Get()) marker->SetActive(false);
    platform::Window::SetPointerPicture(cursorTexture, {0, 0});
    characterButtons = versus::FindNamed("Character buttons");
    goldWarning = versus::FindNamed("gold warning");
    if (GameObject* warning = goldWarning.Get()) warning->SetActive(false);
    bombLoadingBar = versus::FindNamed("Loading bar");
    bombButton = versus::FindNamed("Bomb button");
    bombRangeIndicator = versus::FindNamed("Bomb range");
    if (GameObject* indicator = bombRangeIndicator.Get()) indicator->SetActive(false);
    GameObject* bar = versus::FindNamed("Gold bar");
    goldBar = bar ? bar->GetComponent<Image>() : nullptr;
    GameObject* text = versus::FindNamed("Gold text");
    goldText = text ? text->GetComponent<platform::Text>() : nullptr;
    deployWarning1 = versus::FindNamed("Unit deploy warning 1");
    deployWarning2 = versus::FindNamed("Unit deploy warning 2");
    if (GameObject* w = deployWarning1.Get()) w->SetActive(false);
    if (GameObject* w = deployWarning2.Get()) w->SetActive(false);
    _selectionBox = versus::FindNamed("Selection box");
    if (GameObject* box = _selectionBox.Get()) box->SetActive(false);
    if (Button* b = bombButton.Get() ? bombButton->GetComponent<Button>() : nullptr) {
        b->clicked.Add([this] { OnBombButton(); });
    }
    if (GameObject* s = characterSelectionButton.Get()) {
        if (Button* b = s->GetComponent<Button>()) b->clicked.Add([this] { OnCharacterSelectionButton(); });
    }
}

// The button's name is its index in `troops`, and the click handler turns it back into a number
// for selectUnit. An empty entry gets no button but keeps its place, so the indices of the others
// do not shift: with entry 1 empty, entry 2 still sits at 118 * 2 = 236.
void CharacterManagerMultiplayer::BuildUnitButtons() {
    GameObject* parent = characterButtons.Get();
    for (int i = 0; i < static_cast<int>(troops.size()); ++i) {
        troop* entry = troops[i].Get();
        if (!entry || !button || !parent) continue;
        GameObject* made = Instantiate(button.asset);
        made->SetParent(parent, false);
        made->name = std::to_string(i);
        if (auto* rect = made->GetComponent<UIRect>()) {
            rect->anchoredPosition.x = kUnitButtonStride * static_cast<float>(i);
        }
        if (auto* outline = made->GetComponent<Outline>()) {
            outline->effectColor = buttonHighlight;
            outline->SetEnabled(i == 0 && highlightSelectedButton);
        }
        if (auto* image = made->GetComponent<Image>()) image->sprite = entry->buttonImage;
        // Without a picture of its own, the button shows the unit as it looks in the field.
        if (auto* figure = made->GetComponent<FigureImage>(); figure && entry->buttonImage.empty()) {
            figure->look = FigureImage::LookOf(entry->deployableTroops.asset);
        }
        Button* pressed = made->GetComponent<Button>();
        if (pressed) {
            // The handler holds the button by Ref and looks it up again at each click, so it does
            // nothing once the button is gone.
            Ref<GameObject> self = made;
            pressed->clicked.Add([this, self] {
                if (GameObject* b = self.Get()) selectUnit(std::stoi(b->name));
            });
        }
        const versus::UnitStats stats = versus::UnitStatsOf(entry->deployableTroops);
        if (auto* label = made->GetComponentInChildren<platform::Text>(true)) {
            label->text = "Price: " + std::to_string(entry->troopCosts) + "\n Damage: " +
                          General(stats.damage) + "\n Lives: " + General(stats.lives);
        }
        entry->button = pressed;
    }
}

// ---- Gold ---------------------------------------------------------------------------------

void CharacterManagerMultiplayer::AddGold() {
    // No income until both players are there, so a waiting host gains nothing before the match.
    if (!IsLocalPlayer() || !versus::BothPlayersPresent()) return;
    // The last step is cut to the limit: 95 gold plus 10 with a limit of 100 gives 100. Gold that
    // is already above the limit is left alone.
    if (gold < maxGold) gold = std::min(gold + static_cast<float>(addGold), maxGold);
}

void CharacterManagerMultiplayer::ShadowIncome() {
    if (versus::BothPlayersPresent()) _ledger.AddGold(addGold, maxGold);
}

bool CharacterManagerMultiplayer::KeepsShadowLedger() const {
    // True only on the host's copy of a joining player. The host's own player needs no ledger,
    // since it acts directly instead of by command, and a joining machine is not the server.
    return IsServer() && !IsLocalPlayer();
}

int CharacterManagerMultiplayer::PriceOf(int index) const {
    // Gives -1 for an index out of range and for an empty entry, which lets callers reject both
    // with one `price < 0` test. CmdSpawnUnit relies on this for an index that came over the
    // network.
    if (index < 0 || index >= static_cast<int>(troops.size())) return -1;
    const troop* entry = troops[index].Get();
    return entry ? entry->troopCosts : -1;
}

void CharacterManagerMultiplayer::selectUnit(int index) {
    if (highlightSelectedButton) {
        for (int i = 0; i < static_cast<int>(troops.size()); ++i) {
            const troop* entry = troops[i].Get();
            Button* b = entry ? entry->button.Get() : nullptr;
            Outline* outline = b ? b->gameObject()->GetComponent<Outline>() : nullptr;
            if (outline) outline->SetEnabled(i == index);
        }
    }
    selectedUnit = index;
}

// ---- Every frame --------------------------------------------------------------------------

void CharacterManagerMultiplayer::Update() {
    // This runs before the local-player check, because the copy that keeps a ledger is never the
    // local player.
    if (KeepsShadowLedger() && versus::BothPlayersPresent()) {
        _ledger.Charge(Time::DeltaTime(), bombLoadingSpeed);
    }
    if (!IsLocalPlayer() || !versus::BothPlayersPresent()) return;
    ChargeBomb();
    // ReadPointer must come before DragSelectionBox: a press sets the start corner, and the same
    // frame then sets the end corner to the same point. In the other order the box would be drawn
    // for one frame from the new start to the end of the previous drag.
    ReadPointer();
    DragSelectionBox();
    const char* own = host ? versus::kPlayer1Unit : versus::kPlayer2Unit;
    // The list is rebuilt from the tags each frame, so new units join once their tag is set and
    // removed ones drop out. DrawSelectionBox and selectCharacters below use this frame's list.
    ownUnits.clear();
    for (GameObject* unit : World::FindGameObjectsWithTag(own)) ownUnits.push_back(unit);
    // Cleared in every frame that x is held, but the box is applied afterwards, so units under a
    // box being dragged end the frame selected.
    if (Input::GetKey("x")) {
        for (const Ref<GameObject>& ref : ownUnits) {
            if (GameObject* unit = ref.Get()) {
                if (auto* c = unit->GetComponent<CharacterMultiplayer>()) c->selected = false;
            }
        }
    }
    if (Input::GetKeyDown("space")) selectCharacters();
    ShowGoldAndButtons();
    DrawSelectionBox();
}

// The charge runs from 0 to 1, so a bombLoadingSpeed of 0.05 takes 20 seconds; DropBomb sets it
// back to 0.
void CharacterManagerMultiplayer::ChargeBomb() {
    Image* bar = bombLoadingBar.Get() ? bombLoadingBar->GetComponent<Image>() : nullptr;
    Button* b = bombButton.Get() ? bombButton->GetComponent<Button>() : nullptr;
    // The charge can overshoot by one step and is cut to 1 a frame later, which is also when the
    // button comes on: 0.98 plus 0.05 gives 1.03 now and 1 in the next frame.
    if (bombCharge < 1) {
        bombCharge += Time::DeltaTime() * bombLoadingSpeed;
        if (bar) bar->color = kRed;
        if (b) b->SetEnabled(false);
    } else {
        bombCharge = 1;
        if (bar) bar->color = kCharged;
        if (b) b->SetEnabled(true);
    }
    if (bar) bar->fillAmount = bombCharge;
}

void CharacterManagerMultiplayer::ReadPointer() {
    Camera* camera = Camera::Main();
    RaycastHit hit;
    const bool hitSomething =
        camera && Physics::Raycast(camera->ScreenPointToRay(Input::MousePosition()),
                                   std::numeric_limits<float>::infinity(), &hit);
    const bool overUI = EventSystem::IsPointerOverGameObject();
    GameObject* hitObject = hitSomething ? hit.object.Get() : nullptr;
    if (hitObject && Input::GetMouseButtonDown(0)) Tap(*hitObject, hit.point, overUI);
    // Runs after Tap, so a bomb dropped by this press is no longer armed and the circle that
    // DropBomb hid stays hidden.
    MoveBombIndicator(hitObject != nullptr, hit.point, overUI);
    // A drag can start even where the ray hits nothing, for example over the sky, as the box lives
    // in screen coordinates.
    if (Input::GetMouseButtonDown(0) && selectionMode && !bombArmed &&
        (!versus::TouchControlsPresent() || !MobileMultiplayer::selectionModeMove)) {
        selectionStart = Input::MousePosition();
        drawSelectionBox = true;
        draggingSelection = true;
    }
}

void CharacterManagerMultiplayer::Tap(GameObject& hitObject, Vec3 hitPoint, bool pointerOverUI) {
    const int price = PriceOf(selectedUnit);
    if (price >= 0 && gold < static_cast<float>(price) && !pointerOverUI) {
        StartCoroutine(ShowGoldWarning());
    }
    // TryDeploy runs first, and its conditions are repeated here except the own-half rule. When it
    // returns false and these all hold, the wrong half is the one reason left, so the matching
    // warning can show.
    if (!TryDeploy(hitObject, hitPoint, pointerOverUI) && hitObject.CompareTag(versus::kBattleGround) &&
        !selectionMode && !bombArmed && !pointerOverUI && price >= 0 &&
        gold >= static_cast<float>(price) && TouchAllowsDeploy() && ownHalfOnly) {
        // The player object's side of x = 0 tells which half is its own: a player at x = -30 can
        // get warning 2, one at x = 30 warning 1, and one at exactly 0 neither.
        const float x = transform().Position().x;
        if (x < 0 && hitPoint.x > -versus::kOwnHalfMargin) StartCoroutine(ShowDeployWarning(2));
        if (x > 0 && hitPoint.x < versus::kOwnHalfMargin) StartCoroutine(ShowDeployWarning(1));
    }
    // A bomb falls on whatever the ray hit, not just the ground. An armed bomb also keeps
    // TryDeploy from deploying, so one tap does not do both.
    if (bombArmed && !pointerOverUI) {
        DropBomb(hitPoint);
    } else if (bombArmed && pointerOverUI && hitObject.CompareTag(versus::kBattleGround)) {
        // A tap on the interface over the battle ground puts the bomb away; the charge stays, so
        // it can be armed again at once.
        bombArmed = false;
        if (GameObject* indicator = bombRangeIndicator.Get()) indicator->SetActive(false);
    }
}

bool CharacterManagerMultiplayer::TryDeploy(GameObject& hitObject, Vec3 hitPoint,
                                            bool pointerOverUI) {
    const int price = PriceOf(selectedUnit);
    if (!hitObject.CompareTag(versus::kBattleGround) || selectionMode || bombArmed ||
        pointerOverUI || price < 0 || gold < static_cast<float>(price) || !TouchAllowsDeploy() ||
        !versus::DeployAllowedAt(ownHalfOnly, transform().Position().x, hitPoint.x)) {
        return false;
    }
    // The host spawns the unit itself, while a joining player only sends a request, which the host
    // tests again in CmdSpawnUnit.
    if (host) {
        DeployAsHost(selectedUnit, hitPoint);
    } else {
        CallCmdSpawnUnit(hitPoint, selectedUnit);
    }
    // On a joining machine the price is taken at once, without waiting for the host, so that a
    // second tap already sees the lower sum.
    gold -= static_cast<float>(price);
    return true;
}

void CharacterManagerMultiplayer::DeployAsHost(int index, Vec3 at) {
    // The index needs no check here: TryDeploy has just found a price for it, which proves a
    // filled entry.
    troop* entry = troops[index].Get();
    // Unit templates stand unturned: the unit faces where the server sends it.
    GameObject* unit = NetManager::Instantiate(entry->deployableTroops, at, Quat::Identity());
    if (!unit) return;
    NetManager::SpawnWithClientAuthority(unit, gameObject());
    // The call names the unit as a network object, so it has to follow the spawn. It makes the
    // unit one of player 1's, set against player 2's units and castle.
    CallRpcAddTags(unit, versus::kPlayer1Unit, versus::kPlayer2Unit, versus::kPlayer2Castle, kRed);
    if (GameObject* effect = NetManager::Instantiate(newUnitEffect, at, Quat::Identity())) {
        NetManager::Spawn(effect);
    }
}

void CharacterManagerMultiplayer::DropBomb(Vec3 at) {
    if (host) {
        if (GameObject* blast = NetManager::Instantiate(bombExplosion, at, Quat::Identity())) {
            NetManager::Spawn(blast);
        }
        KillUnitsNear(versus::kPlayer2Unit, at);
    } else {
        CallCmdSpawnExplosion(at);
    }
    bombArmed = false;
    bombCharge = 0;
    if (GameObject* indicator = bombRangeIndicator.Get()) indicator->SetActive(false);
}

// Each side's bomb kills only the other side's units within half the bomb range.
void CharacterManagerMultiplayer::KillUnitsNear(const char* tag, Vec3 at) {
    // With a BombRange of 30, units up to 15 away are hit, one at exactly 15 included. Distance is
    // measured in three dimensions, so height counts too.
    const float radius = BombRange * 0.5f;
    for (GameObject* unit : World::FindGameObjectsWithTag(tag)) {
        if (Vec3::Distance(unit->transform().Position(), at) > radius) continue;
        if (auto* c = unit->GetComponent<CharacterMultiplayer>()) c->lives = 0;
    }
}

void CharacterManagerMultiplayer::MoveBombIndicator(bool hit, Vec3 at, bool pointerOverUI) {
    GameObject* indicator = bombRangeIndicator.Get();
    // With no hit, `at` holds no meaningful point, so the circle stays where it was. The same goes
    // while the pointer is over the interface.
    if (!indicator || !hit || !bombArmed || pointerOverUI) return;
    indicator->transform().SetPosition({at.x, kBombIndicatorHeight, at.z});
    // The lit circle's width is the bomb range (the light's cone reaches the ground that wide).
    indicator->transform().SetLocalScale({BombRange, 1, BombRange});
    indicator->SetActive(true);
}

void CharacterManagerMultiplayer::DragSelectionBox() {
    if (!draggingSelection) return;
    selectionEnd = Input::MousePosition();
    // On the release frame the box is already off when DrawSelectionBox runs, so the selection is
    // the one made up to the frame before.
    if (Input::GetMouseButtonUp(0)) {
        drawSelectionBox = false;
        draggingSelection = false;
    }
}

void CharacterManagerMultiplayer::ShowGoldAndButtons() {
    // A limit of zero or less gives an empty bar rather than a division by zero.
    if (Image* bar = goldBar.Get()) bar->fillAmount = maxGold > 0 ? gold / maxGold : 0;
    if (platform::Text* text = goldText.Get()) text->text = General(gold);
    for (const Ref<troop>& ref : troops) {
        const troop* entry = ref.Get();
        Button* b = entry ? entry->button.Get() : nullptr;
        Image* image = b ? b->gameObject()->GetComponent<Image>() : nullptr;
        if (image) image->color = gold >= static_cast<float>(entry->troopCosts) ? kWhite : kGreyed;
    }
}

// ---- Box selection ------------------------------------------------------------------------

Rect CharacterManagerMultiplayer::SelectionRect(float screenHeight) const {
    Rect r;
    r.x = std::min(selectionStart.x, selectionEnd.x);
    // Pointer positions count y from the bottom, the rectangle counts from the top. Dragging from
    // (300, 200) to (100, 500) on a screen 720 high gives x = 100, y = 720 - 500 = 220, width 200
    // and height 300; dragging the other way gives the same.
    r.y = screenHeight - std::max(selectionStart.y, selectionEnd.y);
    r.width = std::abs(selectionStart.x - selectionEnd.x);
    r.height = std::abs(selectionStart.y - selectionEnd.y);
    return r;
}

void CharacterManagerMultiplayer::ApplySelectionBox(float screenHeight) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    const Rect box = SelectionRect(screenHeight);
    for (const Ref<GameObject>& ref : ownUnits) {
        GameObject* unit = ref.Get();
        if (!unit) continue;
        const Vec3 p = camera->WorldToScreenPoint(unit->transform().Position());
        const float px = p.x;
        // The unit's point is flipped the same way as the box. At screen point (150, 400) it gets
        // py = 720 - 400 = 320, inside a box reaching from 220 to 520.
        const float py = screenHeight - p.y;
        if (px < box.x || px > box.x + box.width || py < box.y || py > box.y + box.height) continue;
        // Units are only added here: one that the box has touched remains selected when the box
        // shrinks away from it.
        if (auto* c = unit->GetComponent<CharacterMultiplayer>()) c->selected = true;
    }
}

// The box is an image of the overlay canvas, placed over the dragged rectangle.
void CharacterManagerMultiplayer::DrawSelectionBox() {
    GameObject* box = _selectionBox.Get();
    // Set before the early return, so that the image is also switched off when a drag ends.
    if (box) box->SetActive(drawSelectionBox);
    if (!drawSelectionBox) return;
    const float height = static_cast<float>(Screen::Height());
    ApplySelectionBox(height);
    if (!box) return;
    versus::PlaceOnScreen(*box, SelectionRect(height), height);
    if (auto* image = box->GetComponent<Image>()) image->color = rectangleStyle;
}

void CharacterManagerMultiplayer::selectCharacters() {
    selectionMode = !selectionMode;
    Image* image = characterSelectionButton.Get()
                       ? characterSelectionButton->GetComponent<Image>()
                       : nullptr;
    if (selectionMode) {
        if (image) image->color = kRed;
        platform::Window::SetPointerPicture(cursorTexture1, {0, 0});
        if (versus::TouchControlsPresent()) {
            MobileMultiplayer* mobile = World::Find("Mobile multiplayer")->GetComponent<MobileMultiplayer>();
            if (mobile && MobileMultiplayer::deployMode) mobile->toggleDeployMode();
            MobileMultiplayer::camEnabled = false;
        }
        return;
    }
    if (image) image->color = kWhite;
    platform::Window::SetPointerPicture(cursorTexture, {0, 0});
    for (const Ref<GameObject>& ref : ownUnits) {
        if (GameObject* unit = ref.Get()) {
            if (auto* c = unit->GetComponent<CharacterMultiplayer>()) c->selected = false;
        }
    }
    if (GameObject* marker = target.Get()) marker->SetActive(false);
    if (versus::TouchControlsPresent()) MobileMultiplayer::camEnabled = true;
}

void CharacterManagerMultiplayer::placeBomb() {
    // The charge is not tested here: ChargeBomb keeps the bomb button disabled until the bomb is
    // charged, and the host tests a joining player's charge again in CmdSpawnExplosion.
    if (IsLocalPlayer()) bombArmed = true;
}

void CharacterManagerMultiplayer::OnBombButton() { placeBomb(); }

void CharacterManagerMultiplayer::OnCharacterSelectionButton() { selectCharacters(); }

// ---- Warnings and labels ------------------------------------------------------------------

Routine CharacterManagerMultiplayer::ShowGoldWarning() {
    GameObject* warning = goldWarning.Get();
    // A warning already on screen is not started again, so repeated taps neither stack up nor cut
    // its 2 seconds short.
    if (!warning || warning->ActiveSelf()) co_return;
    warning->SetActive(true);
    co_await WaitForSeconds{2};
    if (GameObject* w = goldWarning.Get()) w->SetActive(false);
}

Routine CharacterManagerMultiplayer::ShowDeployWarning(int which) {
    Ref<GameObject> warning = which == 2 ? deployWarning2 : which == 1 ? deployWarning1 : nullptr;
    if (!warning.Get()) co_return;
    warning->SetActive(true);
    co_await WaitForSeconds{1};
    if (GameObject* w = warning.Get()) w->SetActive(false);
}

void CharacterManagerMultiplayer::ShowKillLabel(const std::string& unitType) {
    GameObject* list = killsList.Get();
    if (!list || !killLabel) return;
    GameObject* label = Instantiate(killLabel.asset);
    label->SetParent(list, false);
    if (auto* text = label->GetComponentInChildren<platform::Text>(true)) {
        text->text = "ENEMY " + Upper(unitType) + " KILLED";
    }
    // The newest label on top, the older ones below it.
    float y = 0;
    // SetParent put the new label last, so walking backwards places it at 0, the one before at
    // -30, the next at -60. Labels about to be destroyed are passed over and leave no gap.
    const auto& children = list->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject* child = it->Get();
        if (!child || child->IsDestroyPending()) continue;
        if (auto* rect = child->GetComponent<UIRect>()) rect->anchoredPosition.y = -y;
        y += kKillLabelStride;
    }
}

void CharacterManagerMultiplayer::enemyUnitKilled(const std::string& tag,
                                                  const std::string& unitType) {
    if (host) {
        CallRpcEnemyUnitKilled(tag, unitType);
    } else {
        CallCmdEnemyUnitKilled(tag, unitType);
    }
}

// ---- Senders ----------------------------------------------------------------------------

void CharacterManagerMultiplayer::CallCmdSpawnUnit(Vec3 position, int troopIndex) {
    if (!versus::CanSendCommand("CmdSpawnUnit")) return;
    // On the server no message is needed, so the body runs directly; there it meets the same
    // checks as a received command.
    if (IsServer()) {
        CmdSpawnUnit(position, troopIndex);
        return;
    }
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::Command, kCmdSpawnUnit);
    writer.WriteVector3(position);
    // The index is signed and the packed form is not, so ToWire here and FromWire in the handler
    // must stay a pair.
    writer.WritePackedUInt32(versus::ToWire(troopIndex));
    SendCommand(writer, 0, "CmdSpawnUnit");
}

void CharacterManagerMultiplayer::CallCmdSpawnExplosion(Vec3 position) {
    if (!versus::CanSendCommand("CmdSpawnExplosion")) return;
    if (IsServer()) {
        CmdSpawnExplosion(position);
        return;
    }
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::Command, kCmdSpawnExplosion);
    writer.WriteVector3(position);
    SendCommand(writer, 0, "CmdSpawnExplosion");
}

void CharacterManagerMultiplayer::CallCmdEnemyUnitKilled(std::string_view tag,
                                                         std::string_view unitType) {
    if (!versus::CanSendCommand("CmdEnemyUnitKilled")) return;
    if (IsServer()) {
        CmdEnemyUnitKilled(std::string(tag), std::string(unitType));
        return;
    }
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::Command, kCmdEnemyUnitKilled);
    writer.WriteString(tag);
    writer.WriteString(unitType);
    SendCommand(writer, 0, "CmdEnemyUnitKilled");
}

void CharacterManagerMultiplayer::CallRpcAddTags(GameObject* unit, std::string_view tag,
                                                 std::string_view attackTag,
                                                 std::string_view castleAttackTag,
                                                 Color sideColor) {
    if (!versus::CanSendRemoteCall("RpcAddTags")) return;
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::RemoteCall, kRpcAddTags);
    // The handler has to read these five values in the same order, since nothing in the message
    // names them.
    writer.WriteGameObject(unit);
    writer.WriteString(tag);
    writer.WriteString(attackTag);
    writer.WriteString(castleAttackTag);
    writer.WriteColor(sideColor);
    SendRemoteCall(writer, 0, "RpcAddTags");
}

void CharacterManagerMultiplayer::CallRpcEnemyUnitKilled(std::string_view tag,
                                                         std::string_view unitType) {
    if (!versus::CanSendRemoteCall("RpcEnemyUnitKilled")) return;
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::RemoteCall, kRpcEnemyUnitKilled);
    writer.WriteString(tag);
    writer.WriteString(unitType);
    SendRemoteCall(writer, 0, "RpcEnemyUnitKilled");
}

// ---- Receive handlers -------------------------------------------------------------------

void CharacterManagerMultiplayer::HandleCmdSpawnUnit(NetComponent& component, NetReader& reader) {
    if (!versus::CanReceiveCommand("CmdSpawnUnit")) return;
    const Vec3 position = reader.ReadVector3();
    const int troopIndex = versus::FromWire(reader.ReadPackedUInt32());
    // Complete is asked before the body runs, so a message that does not read through leaves the
    // game unchanged.
    if (!reader.Complete("CmdSpawnUnit")) return;
    static_cast<CharacterManagerMultiplayer&>(component).CmdSpawnUnit(position, troopIndex);
}

void CharacterManagerMultiplayer::HandleCmdSpawnExplosion(NetComponent& component,
                                                          NetReader& reader) {
    if (!versus::CanReceiveCommand("CmdSpawnExplosion")) return;
    const Vec3 position = reader.ReadVector3();
    if (!reader.Complete("CmdSpawnExplosion")) return;
    static_cast<CharacterManagerMultiplayer&>(component).CmdSpawnExplosion(position);
}

// Units die on the server only, and the server reports their deaths itself: a player who plays
// by the rules never sends this command, so whatever a joiner sends in it is dropped.
void CharacterManagerMultiplayer::HandleCmdEnemyUnitKilled(NetComponent& component,
                                                           NetReader& reader) {
    if (!versus::CanReceiveCommand("CmdEnemyUnitKilled")) return;
    const std::string tag = reader.ReadString();
    const std::string unitType = reader.ReadString();
    if (!reader.Complete("CmdEnemyUnitKilled")) return;
    static_cast<CharacterManagerMultiplayer&>(component).Refuse(
        "CmdEnemyUnitKilled " + tag + " " + unitType, "kills are counted by the host");
}

void CharacterManagerMultiplayer::HandleRpcAddTags(NetComponent& component, NetReader& reader) {
    if (!versus::CanReceiveRemoteCall("RpcAddTags")) return;
    GameObject* unit = reader.ReadGameObject();
    const std::string tag = reader.ReadString();
    const std::string attackTag = reader.ReadString();
    const std::string castleAttackTag = reader.ReadString();
    const Color sideColor = reader.ReadColor();
    if (!reader.Complete("RpcAddTags")) return;
    static_cast<CharacterManagerMultiplayer&>(component).RpcAddTags(unit, tag, attackTag,
                                                                    castleAttackTag, sideColor);
}

void CharacterManagerMultiplayer::HandleRpcEnemyUnitKilled(NetComponent& component,
                                                           NetReader& reader) {
    if (!versus::CanReceiveRemoteCall("RpcEnemyUnitKilled")) return;
    const std::string tag = reader.ReadString();
    const std::string unitType = reader.ReadString();
    if (!reader.Complete("RpcEnemyUnitKilled")) return;
    static_cast<CharacterManagerMultiplayer&>(component).RpcEnemyUnitKilled(tag, unitType);
}

// ---- Server bodies ------------------------------------------------------------------------
// The joining player's machine checks price, gold, own half and charge before it asks; the
// host checks them again, since a modified joiner could ask anything.

bool CharacterManagerMultiplayer::Refuse(std::string_view command, const std::string& why) const {
    Log::Warning("Refused " + std::string(command) + " from " + gameObject()->name + ": " + why);
    return false;
}

void CharacterManagerMultiplayer::CmdSpawnUnit(Vec3 position, int troopIndex) {
    const std::string what = "CmdSpawnUnit " + versus::Text(position) + " " + std::to_string(troopIndex);
    // The host's own player deploys through DeployAsHost, so its manager has no ledger to charge
    // and is turned away here.
    if (!KeepsShadowLedger()) {
        Refuse(what, "only the joining player deploys by command");
        return;
    }
    const int price = PriceOf(troopIndex);
    if (price < 0) {
        Refuse(what, "no troop " + std::to_string(troopIndex));
        return;
    }
    if (!versus::OnBattleGround(position)) {
        Refuse(what, "not a point on the battle ground");
        return;
    }
    if (!versus::DeployAllowedAt(ownHalfOnly, transform().Position().x, position.x)) {
        Refuse(what, "not on the player's own half");
        return;
    }
    // Spend comes last because it takes the gold: a request refused for its index, place or half
    // costs nothing.
    if (!_ledger.Spend(static_cast<float>(price), addGold)) {
        Refuse(what, "costs " + std::to_string(price) + " with " + General(_ledger.Gold()) +
                         " gold");
        return;
    }
    Log::Info(what);
    troop* entry = troops[troopIndex].Get();
    GameObject* unit = NetManager::Instantiate(entry->deployableTroops, position, Quat::Identity());
    if (!unit) return;
    NetManager::SpawnWithClientAuthority(unit, gameObject());
    // The mirror of DeployAsHost: the unit belongs to player 2 and is set against player 1's units
    // and castle.
    CallRpcAddTags(unit, versus::kPlayer2Unit, versus::kPlayer1Unit, versus::kPlayer1Castle, kBlue);
    if (GameObject* effect = NetManager::Instantiate(newUnitEffect, position, Quat::Identity())) {
        NetManager::Spawn(effect);
    }
}

void CharacterManagerMultiplayer::CmdSpawnExplosion(Vec3 position) {
    const std::string what = "CmdSpawnExplosion " + versus::Text(position);
    if (!KeepsShadowLedger()) {
        Refuse(what, "only the joining player drops its bomb by command");
        return;
    }
    // Finite coordinates are enough for a bomb, which, unlike a unit, may fall off the battle
    // ground and on either half.
    if (!versus::Finite(position)) {
        Refuse(what, "not a point");
        return;
    }
    if (!_ledger.DropBomb(bombLoadingSpeed)) {
        Refuse(what, "the bomb is not charged");
        return;
    }
    Log::Info(what);
    if (GameObject* blast = NetManager::Instantiate(bombExplosion, position, Quat::Identity())) {
        NetManager::Spawn(blast);
    }
    KillUnitsNear(versus::kPlayer1Unit, position);
}

// Reached only when the host itself reports (it never does: its manager sends the remote call).
void CharacterManagerMultiplayer::CmdEnemyUnitKilled(const std::string& tag,
                                                     const std::string& unitType) {
    CallRpcEnemyUnitKilled(tag, unitType);
}

// ---- Remote-call bodies -------------------------------------------------------------------

void CharacterManagerMultiplayer::RpcAddTags(GameObject* unit, const std::string& tag,
                                             const std::string& attackTag,
                                             const std::string& castleAttackTag,
                                             Color sideColor) {
    // The unit is null when this machine does not know the object named in the message.
    if (!unit) return;
    // The tag decides whose unit it is: Update gathers the player's own units by it, and
    // KillUnitsNear picks its victims by it.
    unit->tag = tag;
    auto* character = unit->GetComponent<CharacterMultiplayer>();
    if (!character) return;
    character->attackTag = attackTag;
    character->attackCastleTag = castleAttackTag;
    if (GameObject* fill = character->healthBarFill.Get()) {
        if (auto* image = fill->GetComponent<Image>()) image->color = sideColor;
    }
}

// The call travels on the host's player object, whose `host` is true only on the host's own
// machine: each player sees a label for every enemy unit killed, both count every death.
void CharacterManagerMultiplayer::RpcEnemyUnitKilled(const std::string& tag,
                                                     const std::string& unitType) {
    // The tag is that of the dead unit, so the kill counts for the other side: a dead player 1
    // unit raises player2kills. Another tag changes nothing.
    if (tag == versus::kPlayer1Unit) {
        if (!host) ShowKillLabel(unitType);
        player2kills += 1;
    } else if (tag == versus::kPlayer2Unit) {
        if (host) ShowKillLabel(unitType);
        player1kills += 1;
    }
}

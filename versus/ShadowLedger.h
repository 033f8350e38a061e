#pragma once
// What the host knows of the joining player's purse without being told: the gold and the bomb
// charge that player has, reckoned on the host with the same income and charge rules as the
// player's own machine. A deploy or a bomb that the reckoning cannot pay for did not come from
// a player who plays by the rules, so the host refuses it.
//
// The two machines tick on their own clocks, so the host allows one income tick of slack (the
// player may be a tick ahead) and a quarter second of charge; a player who spends all its gold
// and drops every bomb at full charge is never refused, and one who is not can get at most a
// tick ahead, not more.
class ShadowLedger {
public:
    static constexpr float kChargeSlackSeconds = 0.25f;

    void Reset(float startGold) {
        _gold = startGold;
        _charge = 0;
    }

    // One income tick: the same rule as the player's own.
    void AddGold(int amount, float maxGold);
    void Charge(float deltaTime, float loadingSpeed);

    // Pays for a deploy when the reckoning allows it; false leaves the ledger as it was.
    bool Spend(float price, int tickSlack);
    // Empties the charge when it was full (within the slack); false leaves it as it was.
    bool DropBomb(float loadingSpeed);

    float Gold() const { return _gold; }
    float BombCharge() const { return _charge; }

private:
    float _gold = 0;
    float _charge = 0;
};

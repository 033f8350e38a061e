/*
 * Keeps running gold and charge balances, capped as they grow and checked with slack before they
 * are spent.
 */
#include "versus/ShadowLedger.h"

#include <algorithm>

void ShadowLedger::AddGold(int amount, float maxGold) {
    if (_gold >= maxGold) return;
    _gold = std::min(_gold + static_cast<float>(amount), maxGold);
}

void ShadowLedger::Charge(float deltaTime, float loadingSpeed) {
    _charge = std::min(_charge + deltaTime * loadingSpeed, 1.0f);
}

bool ShadowLedger::Spend(float price, int tickSlack) {
    // The negated test also refuses a NaN price. With gold 95 and slack 10, a price of 100 passes
    // and leaves -5.
    if (!(price >= 0) || _gold + static_cast<float>(tickSlack) < price) return false;
    _gold -= price;
    return true;
}

bool ShadowLedger::DropBomb(float loadingSpeed) {
    if (_charge + kChargeSlackSeconds * loadingSpeed < 1.0f) return false;
    _charge = 0;
    return true;
}

#pragma once
// The firearm kinds live with the battle, whose shot components store them; the sound board
// picks its shot groups by them.
#include "battle/WeaponType.h"

#pragma once

namespace mr {

// Kind of a gift box; stored as its integer in the board save.
enum class GiftBoxType : int { FreeBox = 0, PurchaseBox = 1, FlyBox = 2, BattleBox = 3 };

}  // namespace mr

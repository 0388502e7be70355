/*
 * Turns trap and runner kinds into their enumerator names and holds the table of world themes. A
 * theme's row joins its colours, its backdrop picture, the obstacle kinds for its tiles and the
 * trap templates that may take a tile's place. The table is constant and built on the first call;
 * later calls share it by reference.
 */
#include "runner/FieldTypes.h"

namespace mr {

// The switch has no default case, so a compiler that checks enum switches can warn when a new
// TrapType has no name here. The results are string literals, so callers may keep the pointer
// without owning it.
const char* TrapTypeName(TrapType t) {
    switch (t) {
        case TrapType::DEFAULT_TRAP:
            return "DEFAULT_TRAP";
        case TrapType::MOVING_TRAP:
            return "MOVING_TRAP";
        case TrapType::THORNS_TRAP:
            return "THORNS_TRAP";
        case TrapType::WATER_TRAP:
            return "WATER_TRAP";
        case TrapType::FIRE_TRAP:
            return "FIRE_TRAP";
        case TrapType::NEONLIGHT_TRAP:
            return "NEONLIGHT_TRAP";
        case TrapType::JET_TRAP:
            return "JET_TRAP";
        case TrapType::GUIHUO_TRAP:
            return "GUIHUO_TRAP";
        case TrapType::TRNADO_TRAP:
            return "TRNADO_TRAP";
        case TrapType::CASHBOX_TRAP:
            return "CASHBOX_TRAP";
        case TrapType::TNTGROUND_TRAP:
            return "TNTGROUND_TRAP";
    }
    // Reached only by a number outside the enum, for example a cast from 11; it then reads as the
    // default trap.
    return "DEFAULT_TRAP";
}

// JUMP is the one value tested, so a number outside the enum reads as ROLL.
const char* AnimationTypeName(AnimationType t) {
    return t == AnimationType::JUMP ? "JUMP" : "ROLL";
}

// The rows are positional, so their values must follow the field order of WorldTheme: a field
// added in the middle of that struct needs a value at the same place in each row. A template
// written as {T::FIRE_TRAP} leaves its speed at 0.
const std::vector<WorldTheme>& DefaultWorldThemes() {
    using T = TrapType;
    using O = ObstacleKind;
    // Every theme ends its trap list with the moving trap: the first-run tutorial never picks the
    // last template, so its one trap is always one that kills on sight. Jets rise in 0.3 s, inside
    // the 0.4 s they are given, so their flame always reaches the top.
    static const std::vector<WorldTheme> themes = {
        {"Snow",
         E_WorldTheme::Snow,
         0x6F9FD0,
         0xF4FBFF,
         0xFF9E40,
         0.3f,
         "bg_Snow",
         {O::Snowman, O::IceBlock},
         {{T::DEFAULT_TRAP}, {T::WATER_TRAP}, {T::THORNS_TRAP}, {T::MOVING_TRAP}}},
        {"Christmas",
         E_WorldTheme::Christmas,
         0x1F7A45,
         0xF4F1EA,
         0xFF5A5A,
         0.3f,
         "bg_Christmas",
         {O::GiftBox, O::XmasTree},
         {{T::DEFAULT_TRAP}, {T::TNTGROUND_TRAP}, {T::THORNS_TRAP}, {T::MOVING_TRAP}}},
        {"Halloween",
         E_WorldTheme::Halloween,
         0x2B1E33,
         0xD9752A,
         0xB46CFF,
         0.3f,
         "bg_Halloween",
         {O::Pumpkin, O::Tombstone},
         {{T::GUIHUO_TRAP}, {T::THORNS_TRAP}, {T::TRNADO_TRAP}, {T::MOVING_TRAP}}},
        {"DuChang",
         E_WorldTheme::DuChang,
         0x7A1626,
         0xE3BE58,
         0x4DFFEA,
         0.3f,
         "bg_DuChang",
         {O::ChipStack, O::Dice},
         {{T::CASHBOX_TRAP}, {T::NEONLIGHT_TRAP}, {T::JET_TRAP, 0.3f}, {T::MOVING_TRAP}}},
        {"Jungle",
         E_WorldTheme::Jungle,
         0x4F7F28,
         0xA7CC63,
         0xFF7A2F,
         0.3f,
         "bg_Jungle",
         {O::Rock, O::Stump},
         {{T::WATER_TRAP}, {T::FIRE_TRAP}, {T::TRNADO_TRAP}, {T::THORNS_TRAP}, {T::MOVING_TRAP}}},
        {"Japan",
         E_WorldTheme::Japan,
         0xA9825A,
         0xEADBC0,
         0xFF6F91,
         0.3f,
         "bg_Japan",
         {O::StoneLantern, O::Bonsai},
         {{T::FIRE_TRAP}, {T::JET_TRAP, 0.3f}, {T::THORNS_TRAP}, {T::TNTGROUND_TRAP}, {T::MOVING_TRAP}}},
    };
    return themes;
}

}  // namespace mr

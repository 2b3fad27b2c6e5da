#pragma once

// Where a change of screen leads, and where it comes from.
enum EnumJumpType : int {
    // These start play from the title screen, through its door.
    JUMP_CASTLE = 0,
    JUMP_DUNGEON_RESUME = 1,
    JUMP_BATTLE_RESUME = 2,
    JUMP_SETTLEMENT_RESUME = 3,
    JUMP_TUTORIAL_DUNGEON = 4,
    JUMP_TEST_BATTLE = 5,

    // These show the progress bar.
    JUMP_TITLE_UNLOAD = 6,
    JUMP_TITLE = 7,
    JUMP_DUNGEON_SELECT = 8,
    JUMP_SETTLEMENT = 9,
    JUMP_TITLE_RELOAD = 10,
    JUMP_NEW_RUN = 11,
    JUMP_CASTLE_FROM_SELECT = 12,
    JUMP_SETTLEMENT_ALT = 13,
    JUMP_CASTLE_FROM_SETTLEMENT = 14,
    JUMP_CASTLE_FROM_DUNGEON = 15,
};

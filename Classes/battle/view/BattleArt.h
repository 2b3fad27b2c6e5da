/*
 * Gives names to the string keys with which the battle's views ask for floating words and numbers,
 * and to the paths of some effect animations. The font keys look like image files, but getArtColor
 * compares them with the InsteadIcon column of the art-font rows, so a key has to match its row
 * letter for letter.
 */
#pragma once

// Keys of the art-font table: the words and numbers that float over fighters.
namespace art_font {
// From here to kReducedHeal, numberStyleOf picks the key by the kind of damage or healing.
inline constexpr char kDamage[] = "font_normal.png";
inline constexpr char kCriticalDamage[] = "font_strike.png";
inline constexpr char kAbsorbed[] = "font_stress_down.png";
inline constexpr char kHeal[] = "font_heal.png";
inline constexpr char kCriticalHeal[] = "text_critical_heal.png";
inline constexpr char kReducedHeal[] = "text_yizhi.png";
inline constexpr char kMiss[] = "text_miss.png";
inline constexpr char kGuard[] = "text_guard.png";
inline constexpr char kImmune[] = "text_immunize.png";
inline constexpr char kMoved[] = "text_move.png";
inline constexpr char kPass[] = "text_pass.png";
inline constexpr char kTurnLost[] = "text_lueguo.png";
inline constexpr char kCleansed[] = "text_jinghua.png";
inline constexpr char kDispelled[] = "text_qusan.png";
inline constexpr char kCoolDownsReset[] = "text_cd.png";
}  // namespace art_font

// Effect animations that no table names.
namespace effect_path {
inline constexpr char kDeath[] = "anim/effect/death2";
inline constexpr char kBlast[] = "anim/effect/buff_zhanbus_shibao1";
inline constexpr char kCleanse[] = "anim/effect/jinghua";
inline constexpr char kBlood[] = "anim/effect/blood";
inline constexpr char kLevelUp[] = "anim/ui/shengji";
inline constexpr char kBattleBanner[] = "anim/ui/zhandoukais";
}  // namespace effect_path

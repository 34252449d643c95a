/*
 * Gives sound clips and analytics events compile-time constants, so that a mistyped name stops the
 * build where a mistyped string would only miss at run time. An array of views repeats the sound
 * constants so that code can walk the whole set. That array is kept by hand: a new sound needs its
 * constant, its entry in the array at the matching place, and a larger array size. The analytics
 * names are in no such array.
 */
#pragma once
// The ids of the sound clips the game plays. Ids ending in "_" are stems: callers append a variant number.

#include <array>
#include <string_view>

namespace Vexmor {

// More entries in All than its declared size stop the build, but fewer do not: with 98 declared
// and 97 listed, the last view would be empty. A constant left out of All also compiles, and a
// walk over All then passes it by. The views point at string literals, so they stay valid for the
// whole run. Stems are listed beside whole ids, so a walk that looks for exact clip names must
// treat entries ending in an underscore apart.
struct SoundNames {
    // The text is the id, not the constant's name. Here the id is that name behind SND_, but
    // groups further down follow other patterns, so an id cannot be built from the name of its
    // constant.
    static constexpr const char* UI_editor_slide_open = "SND_UI_editor_slide_open";
    static constexpr const char* UI_editor_slide_close = "SND_UI_editor_slide_close";
    static constexpr const char* UI_editor_tab_click = "SND_UI_editor_tab_click";
    static constexpr const char* UI_editior_pick_object = "SND_UI_editior_pick_object";
    static constexpr const char* UI_main_click = "SND_UI_main_click";
    static constexpr const char* UI_button_click = "SND_UI_button_click";
    static constexpr const char* UI_store_purchase = "SND_UI_store_purchase";
    // Letter case is part of an id and need not follow the constant: SPAWN here, AI and Off
    // further down. Comparing string views is case sensitive, so the same word in lower case does
    // not match.
    static constexpr const char* UI_editor_spawn = "SND_UI_editor_SPAWN";
    static constexpr const char* UI_editor_zoom_up = "SND_UI_editor_zoom_DOWN";
    static constexpr const char* UI_editor_zoom_down = "SND_UI_editor_zoom_DOWN";
    static constexpr const char* UI_editor_actions = "SND_UI_editor_actions";
    static constexpr const char* UI_toggle_ai = "SND_UI_toggle_AI";
    static constexpr const char* UI_slow_mo_off = "SND_UI_slow_mo_Off";
    static constexpr const char* UI_slow_mo_On = "SND_UI_slow_mo_On";
    static constexpr const char* UI_editor_cancel_placement = "SND_UI_editor_cancel_placement";
    static constexpr const char* UI_car_enter = "SND_UI_car_enter";
    static constexpr const char* UI_car_exit = "SND_UI_car_exit";
    static constexpr const char* UI_editor_inventory = "SND_UI_editor_inventory";
    // Carries neither the SND_ nor the UI_ of its neighbours, so a filter on the prefix SND_UI_
    // leaves this one out.
    static constexpr const char* UI_map_saved = "QZ_Save";
    static constexpr const char* Music_main_menu = "SND_music_main_menu";
    static constexpr const char* Explosion = "SND_explosion";
    static constexpr const char* First_mode = "SND_Player_1PMode";
    static constexpr const char* Edit_mode = "SND_Player_EditMode";
    static constexpr const char* Player_melee = "SND_Player_melee";
    static constexpr const char* Player_hurt = "PlayerHurtSFX";
    static constexpr const char* Player_death = "PlayerDeathSFX";
    static constexpr const char* Player_footstep = "PlayerFootstep";
    static constexpr const char* Player_jump = "PlayerJump";
    static constexpr const char* Player_land = "PlayerLand";
    static constexpr const char* Player_sliding = "PlayerSliding";
    static constexpr const char* Car_skid_loop = "CarSkidLoop";
    static constexpr const char* Car_crash = "CarCrashSound";
    static constexpr const char* Car_landing = "CarLanding";
    static constexpr const char* Car_switch_gear = "CarSwitchGear";
    static constexpr const char* Car_simple_rev = "CarSimpleRev";
    static constexpr const char* Car_metal_sliding = "CarMetalSliding";
    // The closing 1 belongs to the id, which is whole as it stands; it is not a stem awaiting a
    // variant number.
    static constexpr const char* Car_horn = "Car_horn_1";
    static constexpr const char* Car_bot_engine_loop = "CarBotEngineLoop";
    // The three reconstruction ids share a prefix that their constants do not show; attach and
    // detach also end in _LQ_v1, which throw lacks.
    static constexpr const char* Car_reconstruction_item_throw = "Pendrix_item_throw";
    static constexpr const char* Car_reconstruction_item_attach = "Pendrix_part_attach_LQ_v1";
    static constexpr const char* Car_reconstruction_item_detach = "Pendrix_part_detach_LQ_v1";
    // Pistol, AK47, shotgun and sniper have the same four sounds: aim, cancel aim, fire and
    // reload. Their ids run the constant's words together, as Weapon_pistol_cancel_aim gives
    // WeaponPistolCancelAim. The knife has a swing alone.
    static constexpr const char* Weapon_pistol_aim = "WeaponPistolAim";
    static constexpr const char* Weapon_pistol_cancel_aim = "WeaponPistolCancelAim";
    static constexpr const char* Weapon_pistol_fire = "WeaponPistolFire";
    static constexpr const char* Weapon_pistol_reload = "WeaponPistolReload";
    static constexpr const char* Weapon_AK47_aim = "WeaponAK47Aim";
    static constexpr const char* Weapon_AK47_cancel_aim = "WeaponAK47CancelAim";
    static constexpr const char* Weapon_AK47_fire = "WeaponAK47Fire";
    static constexpr const char* Weapon_AK47_reload = "WeaponAK47Reload";
    static constexpr const char* Weapon_shotgun_aim = "WeaponShotgunAim";
    static constexpr const char* Weapon_shotgun_cancel_aim = "WeaponShotgunCancelAim";
    static constexpr const char* Weapon_shotgun_fire = "WeaponShotgunFire";
    static constexpr const char* Weapon_shotgun_reload = "WeaponShotgunReload";
    static constexpr const char* Weapon_sniper_aim = "WeaponSniperAim";
    static constexpr const char* Weapon_sniper_cancel_aim = "WeaponSniperCancelAim";
    static constexpr const char* Weapon_sniper_fire = "WeaponSniperFire";
    static constexpr const char* Weapon_sniper_reload = "WeaponSniperReload";
    static constexpr const char* Weapon_knife_swing = "WeaponKnifeSwing";
    // The id has spaces where the constant has underscores, as in "Single Shot Small 03", while
    // its other underscores are real. Code that splits ids at spaces, or turns the constant's name
    // into text, ends up with a different string.
    static constexpr const char* Weapon_SCIWeap_Single_Shot_Small_03_KORVELL_NONE =
        "Weapon_SCIWeap_Single Shot Small 03_KORVELL_NONE";
    static constexpr const char* Weapon_S_WEP_Fire_003 = "Weapon_S_WEP_Fire_003";
    static constexpr const char* Weapon_S_WEP_Fire_008 = "Weapon_S_WEP_Fire_008";
    static constexpr const char* Weapon_S_WEP_Fire_Launcher = "Weapon_S_WEP_Fire_Launcher";
    static constexpr const char* Weapon_S_WEP_Fire_Silencer = "Weapon_S_WEP_Fire_Silencer";
    static constexpr const char* Weapon_SCIWeap_Single_Shot_Bass_Heavy_12_KORVELL_NONE =
        "Weapon_SCIWeap_Single Shot Bass Heavy 12_KORVELL_NONE";
    static constexpr const char* Weapon_SCIWeap_Single_Shot_Shotgun_03_KORVELL_NONE =
        "Weapon_SCIWeap_Single Shot Shotgun 03_KORVELL_NONE";
    static constexpr const char* Weapon_SCIWeap_Single_Shot_Bass_Heavy_08_KORVELL_NONE =
        "Weapon_SCIWeap_Single Shot Bass Heavy 08_KORVELL_NONE";
    // A stem: with variant 2 appended it becomes bottleman_aggro_2. The underscore is already in
    // the text, so the caller adds the number alone.
    static constexpr const char* Bottleman_aggro = "bottleman_aggro_";
    static constexpr const char* Bottleman_death_loop = "bottleman_death_loop";
    static constexpr const char* Bottleman_death_normal = "bottleman_death_normal";
    static constexpr const char* Bottleman_death_boring = "bottleman_death_boring";
    static constexpr const char* Bottleman_headshot = "bottleman_headshot";
    static constexpr const char* Bottleman_idle = "bottleman_idle_";
    static constexpr const char* Bottleman_impact = "bottleman_impact_";
    // Starts with the text of Bottleman_impact, so a search by that prefix finds this id too,
    // although it is whole and not a numbered variant of the stem.
    static constexpr const char* Bottleman_impact_bullet = "bottleman_impact_bullet_1";
    static constexpr const char* Bottleman_low_health = "bottleman_low_health";
    static constexpr const char* Bottleman_melee = "bottleman_melee_";
    static constexpr const char* Bottleman_step = "bottleman_step_";
    // Whole, while the Bottleman and Kachok aggro ids are stems. Whether a number is to be
    // appended goes by the closing underscore of the id, not by the kind of sound.
    static constexpr const char* Skromnik_aggro = "skromnik_aggro";
    static constexpr const char* Skromnik_chasing = "skromnik_chasing";
    static constexpr const char* Skromnik_idle = "skromnik_idle_";
    // Ends in 0 and not in an underscore: appending 1 would give skromnik_impact_body_01, where
    // the stem skromnik_idle_ gives skromnik_idle_1.
    static constexpr const char* Skromnik_impact_body = "skromnik_impact_body_0";
    static constexpr const char* Skromnik_spawn = "skromnik_spawn";
    static constexpr const char* Skromnik_damaged = "skromnik_damaged_";
    static constexpr const char* Skromnik_death = "skromnik_death";
    static constexpr const char* Kachok_aggro = "kachok_aggro_";
    static constexpr const char* Kachok_damaged = "kachok_damage_";
    static constexpr const char* Kachok_death = "kachok_death";
    static constexpr const char* Kachok_stomp = "kachok_stomp_";
    // This one is a stem, whereas the wood, dirt, metal and concrete ids below are whole,
    // including the two that end in bullet.
    static constexpr const char* Impact_bullet = "SND_impact_bullet_";
    static constexpr const char* Impact_wood = "SND_impact_wood";
    static constexpr const char* Impact_dirt = "SND_impact_dirt";
    static constexpr const char* Impact_metal = "SND_impact_metal";
    static constexpr const char* Impact_metal_bullet = "SND_impact_metal_bullet";
    static constexpr const char* Impact_concrete = "SND_impact_concrete";
    static constexpr const char* Impact_concrete_bullet = "SND_impact_concrete_bullet";
    // Puts bullet before impact and has no SND_, so a search by the prefix SND_impact_ misses it.
    static constexpr const char* Impact_bullet_body_thump = "bullet_impact_body_thump_";
    static constexpr const char* Gravity_beam = "SND_gravity_beam";

    // Every constant, in declared order, for checking the baked clips.
    static constexpr std::array<std::string_view, 97> All = {
        UI_editor_slide_open,
        UI_editor_slide_close,
        UI_editor_tab_click,
        UI_editior_pick_object,
        UI_main_click,
        UI_button_click,
        UI_store_purchase,
        UI_editor_spawn,
        UI_editor_zoom_up,
        UI_editor_zoom_down,
        UI_editor_actions,
        UI_toggle_ai,
        UI_slow_mo_off,
        UI_slow_mo_On,
        UI_editor_cancel_placement,
        UI_car_enter,
        UI_car_exit,
        UI_editor_inventory,
        UI_map_saved,
        Music_main_menu,
        Explosion,
        First_mode,
        Edit_mode,
        Player_melee,
        Player_hurt,
        Player_death,
        Player_footstep,
        Player_jump,
        Player_land,
        Player_sliding,
        Car_skid_loop,
        Car_crash,
        Car_landing,
        Car_switch_gear,
        Car_simple_rev,
        Car_metal_sliding,
        Car_horn,
        Car_bot_engine_loop,
        Car_reconstruction_item_throw,
        Car_reconstruction_item_attach,
        Car_reconstruction_item_detach,
        Weapon_pistol_aim,
        Weapon_pistol_cancel_aim,
        Weapon_pistol_fire,
        Weapon_pistol_reload,
        Weapon_AK47_aim,
        Weapon_AK47_cancel_aim,
        Weapon_AK47_fire,
        Weapon_AK47_reload,
        Weapon_shotgun_aim,
        Weapon_shotgun_cancel_aim,
        Weapon_shotgun_fire,
        Weapon_shotgun_reload,
        Weapon_sniper_aim,
        Weapon_sniper_cancel_aim,
        Weapon_sniper_fire,
        Weapon_sniper_reload,
        Weapon_knife_swing,
        Weapon_SCIWeap_Single_Shot_Small_03_KORVELL_NONE,
        Weapon_S_WEP_Fire_003,
        Weapon_S_WEP_Fire_008,
        Weapon_S_WEP_Fire_Launcher,
        Weapon_S_WEP_Fire_Silencer,
        Weapon_SCIWeap_Single_Shot_Bass_Heavy_12_KORVELL_NONE,
        Weapon_SCIWeap_Single_Shot_Shotgun_03_KORVELL_NONE,
        Weapon_SCIWeap_Single_Shot_Bass_Heavy_08_KORVELL_NONE,
        Bottleman_aggro,
        Bottleman_death_loop,
        Bottleman_death_normal,
        Bottleman_death_boring,
        Bottleman_headshot,
        Bottleman_idle,
        Bottleman_impact,
        Bottleman_impact_bullet,
        Bottleman_low_health,
        Bottleman_melee,
        Bottleman_step,
        Skromnik_aggro,
        Skromnik_chasing,
        Skromnik_idle,
        Skromnik_impact_body,
        Skromnik_spawn,
        Skromnik_damaged,
        Skromnik_death,
        Kachok_aggro,
        Kachok_damaged,
        Kachok_death,
        Kachok_stomp,
        Impact_bullet,
        Impact_wood,
        Impact_dirt,
        Impact_metal,
        Impact_metal_bullet,
        Impact_concrete,
        Impact_concrete_bullet,
        Impact_bullet_body_thump,
        Gravity_beam,
    };
};

// Event names are run-together words without a prefix, FTUE being all capitals. A walk over
// SoundNames::All does not cover them. Being const char*, two of them compared with == compare
// addresses, so matching by text needs a string view or strcmp.
struct AnalyticsNames {
    static constexpr const char* ad_invoked = "AdInvoked";
    static constexpr const char* ad_shown = "AdShown";
    static constexpr const char* ad_failed = "AdFailed";
    static constexpr const char* ftue = "FTUE";
    static constexpr const char* player_info = "PlayerInfo";
    static constexpr const char* player_activity = "PlayerActivity";
};

}  // namespace Vexmor

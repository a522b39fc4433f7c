/*
 * Holds the service ids as static strings and offers them in two ways: directly by member, or as
 * tables of name and value. The tables point back at these same members, so there is one copy of
 * each id. NomeDe works in the other direction, from an id to the member's name, which suits logs
 * and lookups that start from what the service sent.
 */
#pragma once
// The game service's names for our achievements and leaderboards. Each value is the id the service
// knows it by: settings of this build (the achievement list and the leaderboards read them), kept
// here in one place so a new service account means editing one file.

#include <span>
#include <string>
#include <string_view>

namespace game {

// Everything is static, so no instance is needed. The members are not const: an assignment at run
// time shows through Entrada::valor at once, but a string copied out earlier, such as the ids in
// SocialHelper::listaPlacares, keeps the old text.
class ServicoIds {
 public:
  // Owns nothing. It stays valid because nome views a literal and valor points to a static member.
  struct Entrada {
    std::string_view nome;     // the constant's name, e.g. "achievement_bolt"
    const std::string* valor;  // the service id
  };
  // These four values reach the service through Placar::idGoogle, and score answers are matched on
  // the same text. Two levels with equal ids would both be settled as the first one in the list.
  static inline std::string leaderboard_neighborhood = "pawbolt_leaderboard_neighborhood";
  static inline std::string leaderboard_park = "pawbolt_leaderboard_park";
  static inline std::string leaderboard_halloween = "pawbolt_leaderboard_halloween";
  static inline std::string leaderboard_north_pole = "pawbolt_leaderboard_north_pole";
  // Each value here is "pawbolt_" followed by the member's own name, but no code in this class
  // relies on that pattern. NomeDe compares whole values, so an id of another shape works too.
  static inline std::string achievement_nice_cape = "pawbolt_achievement_nice_cape";
  static inline std::string achievement_im_rich = "pawbolt_achievement_im_rich";
  static inline std::string achievement_king_of_the_neighborhood =
      "pawbolt_achievement_king_of_the_neighborhood";
  static inline std::string achievement_fireeee = "pawbolt_achievement_fireeee";
  static inline std::string achievement_100km_just_that = "pawbolt_achievement_100km_just_that";
  static inline std::string achievement_what_a_laziness = "pawbolt_achievement_what_a_laziness";
  static inline std::string achievement_im_a_fire_dragon = "pawbolt_achievement_im_a_fire_dragon";
  static inline std::string achievement_grandma_approves = "pawbolt_achievement_grandma_approves";
  static inline std::string achievement_flying_low = "pawbolt_achievement_flying_low";
  static inline std::string achievement_i_could_do_that_all_day =
      "pawbolt_achievement_i_could_do_that_all_day";
  static inline std::string achievement_ace_of_skies = "pawbolt_achievement_ace_of_skies";
  static inline std::string achievement_nobody_saw_me = "pawbolt_achievement_nobody_saw_me";
  static inline std::string achievement_warming_up = "pawbolt_achievement_warming_up";
  static inline std::string achievement_its_taking_fire = "pawbolt_achievement_its_taking_fire";
  static inline std::string achievement_superanimal = "pawbolt_achievement_superanimal";
  static inline std::string achievement_need_new_shoes = "pawbolt_achievement_need_new_shoes";
  static inline std::string achievement_burning_a_lot = "pawbolt_achievement_burning_a_lot";
  static inline std::string achievement_what_im_flying = "pawbolt_achievement_what_im_flying";
  static inline std::string achievement_jurassic_park_here_i_go =
      "pawbolt_achievement_jurassic_park_here_i_go";
  static inline std::string achievement_running_master = "pawbolt_achievement_running_master";
  static inline std::string achievement_wheres_the_honey = "pawbolt_achievement_wheres_the_honey";
  static inline std::string achievement_why_running = "pawbolt_achievement_why_running";
  static inline std::string achievement_im_thirst = "pawbolt_achievement_im_thirst";
  static inline std::string achievement_any_fire_extinguisher = "pawbolt_achievement_any_fire_extinguisher";
  static inline std::string achievement_i_need_a_piggy_bank = "pawbolt_achievement_i_need_a_piggy_bank";
  // As an example of the round trip, NomeDe("pawbolt_achievement_bolt") finds this value and
  // returns "achievement_bolt".
  static inline std::string achievement_bolt = "pawbolt_achievement_bolt";
  static inline std::string achievement_flying_up_and_up = "pawbolt_achievement_flying_up_and_up";
  static inline std::string achievement_amphibious = "pawbolt_achievement_amphibious";
  static inline std::string achievement_jump_jump = "pawbolt_achievement_jump_jump";
  static inline std::string achievement_phantom_menace = "pawbolt_achievement_phantom_menace";
  static inline std::string achievement_just_a_little_run = "pawbolt_achievement_just_a_little_run";
  static inline std::string achievement_ruuuun = "pawbolt_achievement_ruuuun";
  static inline std::string achievement_wheres_the_mailman = "pawbolt_achievement_wheres_the_mailman";
  static inline std::string achievement_permission_to_fly = "pawbolt_achievement_permission_to_fly";
  static inline std::string achievement_more_legs_wanted = "pawbolt_achievement_more_legs_wanted";
  // NomeDe returns the member's name letter for letter as it stands in the Conquistas table, so
  // renaming a member means changing its table entry too.
  static inline std::string achievement_just_the_begining = "pawbolt_achievement_just_the_begining";
  static inline std::string achievement_agile_and_angry = "pawbolt_achievement_agile_and_angry";
  static inline std::string achievement_king_of_the_park = "pawbolt_achievement_king_of_the_park";
  static inline std::string achievement_to_the_infinte_and_beyond =
      "pawbolt_achievement_to_the_infinte_and_beyond";
  static inline std::string achievement_still_dry = "pawbolt_achievement_still_dry";
  static inline std::string achievement_water_for_all = "pawbolt_achievement_water_for_all";
  static inline std::string achievement_far_indeed = "pawbolt_achievement_far_indeed";
  static inline std::string achievement_its_better_to_fly = "pawbolt_achievement_its_better_to_fly";
  // Values should stay distinct across both groups: NomeDe reports only the first match, with
  // achievements ahead of leaderboards.
  static inline std::string achievement_unstopable = "pawbolt_achievement_unstopable";

  // Every achievement, in declaration order.
  static std::span<const Entrada> Conquistas();
  // The four leaderboards, level 1 to 4.
  static std::span<const Entrada> Placares();
  // The constant's name of a service id (achievement or leaderboard), or empty.
  static std::string_view NomeDe(std::string_view valor);
};

}  // namespace game

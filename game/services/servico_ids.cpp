/*
 * Builds two fixed tables that pair each constant's name with the address of its value, and
 * searches them to turn a service id back into a name. Conquistas and Placares each build their
 * table on the first call and hand out a view of it from then on. NomeDe goes through both, so an
 * id missing from its table cannot be named even if the constant exists.
 */
#include "game/services/servico_ids.h"

namespace game {

std::span<const ServicoIds::Entrada> ServicoIds::Conquistas() {
  // The entries hold pointers to the strings, not copies, so a value changed at run time is seen
  // through the table. A new achievement constant needs a line here as well as its declaration.
  static const Entrada todas[] = {
      {"achievement_nice_cape", &achievement_nice_cape},
      {"achievement_im_rich", &achievement_im_rich},
      {"achievement_king_of_the_neighborhood", &achievement_king_of_the_neighborhood},
      {"achievement_fireeee", &achievement_fireeee},
      {"achievement_100km_just_that", &achievement_100km_just_that},
      {"achievement_what_a_laziness", &achievement_what_a_laziness},
      {"achievement_im_a_fire_dragon", &achievement_im_a_fire_dragon},
      {"achievement_grandma_approves", &achievement_grandma_approves},
      {"achievement_flying_low", &achievement_flying_low},
      {"achievement_i_could_do_that_all_day", &achievement_i_could_do_that_all_day},
      {"achievement_ace_of_skies", &achievement_ace_of_skies},
      {"achievement_nobody_saw_me", &achievement_nobody_saw_me},
      {"achievement_warming_up", &achievement_warming_up},
      {"achievement_its_taking_fire", &achievement_its_taking_fire},
      {"achievement_superanimal", &achievement_superanimal},
      {"achievement_need_new_shoes", &achievement_need_new_shoes},
      {"achievement_burning_a_lot", &achievement_burning_a_lot},
      {"achievement_what_im_flying", &achievement_what_im_flying},
      {"achievement_jurassic_park_here_i_go", &achievement_jurassic_park_here_i_go},
      {"achievement_running_master", &achievement_running_master},
      {"achievement_wheres_the_honey", &achievement_wheres_the_honey},
      {"achievement_why_running", &achievement_why_running},
      {"achievement_im_thirst", &achievement_im_thirst},
      {"achievement_any_fire_extinguisher", &achievement_any_fire_extinguisher},
      {"achievement_i_need_a_piggy_bank", &achievement_i_need_a_piggy_bank},
      {"achievement_bolt", &achievement_bolt},
      {"achievement_flying_up_and_up", &achievement_flying_up_and_up},
      {"achievement_amphibious", &achievement_amphibious},
      {"achievement_jump_jump", &achievement_jump_jump},
      {"achievement_phantom_menace", &achievement_phantom_menace},
      {"achievement_just_a_little_run", &achievement_just_a_little_run},
      {"achievement_ruuuun", &achievement_ruuuun},
      {"achievement_wheres_the_mailman", &achievement_wheres_the_mailman},
      {"achievement_permission_to_fly", &achievement_permission_to_fly},
      {"achievement_more_legs_wanted", &achievement_more_legs_wanted},
      {"achievement_just_the_begining", &achievement_just_the_begining},
      {"achievement_agile_and_angry", &achievement_agile_and_angry},
      {"achievement_king_of_the_park", &achievement_king_of_the_park},
      {"achievement_to_the_infinte_and_beyond", &achievement_to_the_infinte_and_beyond},
      {"achievement_still_dry", &achievement_still_dry},
      {"achievement_water_for_all", &achievement_water_for_all},
      {"achievement_far_indeed", &achievement_far_indeed},
      {"achievement_its_better_to_fly", &achievement_its_better_to_fly},
      {"achievement_unstopable", &achievement_unstopable},
  };
  return todas;
}

std::span<const ServicoIds::Entrada> ServicoIds::Placares() {
  // Position carries meaning: SocialHelper::CriarPlacares takes entry nivel - 1 for each level, so
  // level 2 gets leaderboard_park. Reordering these lines would send scores to another level's
  // leaderboard.
  static const Entrada todos[] = {
      {"leaderboard_neighborhood", &leaderboard_neighborhood},
      {"leaderboard_park", &leaderboard_park},
      {"leaderboard_halloween", &leaderboard_halloween},
      {"leaderboard_north_pole", &leaderboard_north_pole},
  };
  return todos;
}

std::string_view ServicoIds::NomeDe(std::string_view valor) {
  // Achievements are searched before leaderboards and the first equal value wins. For
  // "pawbolt_leaderboard_park" the whole first table misses, then the second entry of Placares
  // gives "leaderboard_park".
  for (std::span<const Entrada> lista : {Conquistas(), Placares()})
    for (const Entrada& e : lista)
      if (*e.valor == valor) return e.nome;
  // No entry matched. The views returned above point at string literals, so callers may keep them
  // for the life of the process.
  return {};
}

}  // namespace game

#include "game/services/sons_sintetizados.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/audio_library.h"
#include "engine/audio/synth_recipe.h"
#include "engine/audio/synth_stream.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

namespace game {
namespace {

constexpr SomSintetizado kSons[] = {
    // interface (AudioHelper and the screens)
    {"clickBotao", "a button press"},
    {"voltarTela", "going back from a screen"},
    {"somCheckbox", "an options switch flipped"},
    {"somDesbloquearCao", "a dog breed unlocked with collectibles"},
    {"somDesbloquearGato", "a cat breed unlocked with collectibles"},
    {"somDesbloquearRaposa", "a fox breed unlocked with collectibles"},
    {"somDesbloquearEspecie", "a species unlocked with coins"},
    {"somAlternarAnimal", "switching to another breed"},
    {"somAlternarEspecie", "switching to another species"},
    {"somSelecionarCao", "confirming a dog"},
    {"somSelecionarGato", "confirming a cat"},
    {"somSelecionarRaposa", "confirming a fox"},
    {"ganharEstrela", "a star earned on the game-over screen"},
    {"somNovoRecorde", "the game-over star panel faded in"},
    {"desbloquearCenario", "a level unlocked"},
    {"noveloDeLa", "balls of yarn bought in the shop"},
    {"osso", "bones bought in the shop"},
    // run controller and player
    {"somPausa", "pausing the run"},
    {"somRetomar", "resuming the run"},
    {"somPulo", "the animal jumps"},
    {"trilhaFimDeJogo", "played once at game over"},
    // pickups
    {"somMoeda", "a coin picked up"},
    {"somColetavelOsso", "a bone picked up"},
    {"somColetavelNovelo", "a ball of yarn picked up"},
    {"somColetavelUva", "a grape picked up"},
    {"somCapaDeHeroi", "the hero cape picked up"},
    {"somPoteDeAgua", "a water pot picked up"},
    {"somPimenta", "a pepper picked up"},
    // kids: shouts while chasing, cheers after the game over, cries while driven away
    {"criancaGrito1", "a kid's shout"},
    {"criancaGrito2", "a kid's shout"},
    {"criancaGrito3", "a kid's shout"},
    {"criancaComemoracao1", "a kid's cheer"},
    {"criancaComemoracao2", "a kid's cheer"},
    {"criancaMedo1", "a kid's frightened cry"},
    {"criancaMedo2", "a kid's frightened cry"},
    // one music loop per level
    {"trilhaBairro", "the neighbourhood's music"},
    {"trilhaParque", "the park's music"},
    {"trilhaHalloween", "the Halloween level's music"},
    {"trilhaNatal", "the North Pole level's music"},
};

// Clips at least this many seconds long are streamed where a device plays them.
constexpr int kSegundosParaStream = 2;

// Rendered clips by recipe text and rate, while CompartilharSonsSintetizados is on; a job may run
// on a worker.
struct SonsCompartilhados {
  std::mutex trava;
  bool ligado = false;
  std::map<std::string, engine::AudioClip, std::less<>> clips;
};

SonsCompartilhados& Compartilhados() {
  static SonsCompartilhados compartilhados;
  return compartilhados;
}

}  // namespace

std::span<const SomSintetizado> SonsSintetizados() { return kSons; }

void CompartilharSonsSintetizados(bool ligado) {
  SonsCompartilhados& c = Compartilhados();
  std::lock_guard<std::mutex> trava(c.trava);
  c.ligado = ligado;
  if (!ligado) c.clips.clear();
}

bool InstalarSonsSintetizados(engine::World& world, std::string_view pastaAssets, int taxaDeAmostragem) {
  auto* biblioteca = world.GetSystem<engine::AudioLibrary>();
  if (!biblioteca) {
    engine::Log::Line("synthesised sounds not installed: the world has no audio library");
    return false;
  }
  // The platform's resources live as long as the world, like the library that calls us.
  std::shared_ptr<engine::Resources> proprios;
  engine::Resources* recursos = nullptr;
  if (!pastaAssets.empty()) {
    proprios = std::make_shared<engine::Resources>();
    proprios->SetRoot(pastaAssets);
    recursos = proprios.get();
  } else if (auto* platform = world.GetSystem<engine::Platform>()) {
    recursos = &platform->resources;
  } else {
    engine::Log::Line("synthesised sounds not installed: no platform and no assets folder given");
    return false;
  }
  // The recipe is read on the caller's thread; the job renders from its own copy alone, so the
  // library may run it on a worker. An unusable rate is reported here, where logging is safe, and
  // the job gets the rate Synthesize would fall back to, so it logs nothing.
  if (taxaDeAmostragem < engine::kSynthMinRate || taxaDeAmostragem > engine::kSynthMaxRate) {
    engine::Log::Line(
        engine::Concat("synthesised sounds: sample rate ", taxaDeAmostragem, " is unusable, using 44100"));
    taxaDeAmostragem = 44100;
  }
  biblioteca->SetPreparer([biblioteca, proprios, recursos, taxaDeAmostragem](std::string_view nome) {
    const std::string receita = "Sons/" + std::string(nome);
    nlohmann::json json;
    std::string erro;
    engine::SynthRecipe recipe;
    if (!recursos->ReadJson(receita, json, erro) || !engine::ReadSynthRecipe(json, receita, recipe, erro)) {
      engine::Log::Line(erro);
      return engine::AudioLibrary::Job();
    }
    recipe.name = nome;
    // Where a device plays them, the music and the other long clips are streamed: a level's minute
    // of music would hold 10 MB of samples.
    if (biblioteca->Streaming() &&
        engine::SynthFrameCount(recipe, taxaDeAmostragem) >=
            static_cast<size_t>(kSegundosParaStream) * static_cast<size_t>(taxaDeAmostragem)) {
      return engine::AudioLibrary::Job(
          [recipe = std::move(recipe), taxaDeAmostragem](engine::AudioClip& out) {
            if (auto stream = engine::SynthStream::Make(recipe, taxaDeAmostragem)) {
              out = engine::AudioClip::Streamed(recipe.name, std::move(stream));
              return true;
            }
            out = engine::Synthesize(recipe, taxaDeAmostragem);
            return true;
          });
    }
    std::string chave;
    {
      SonsCompartilhados& c = Compartilhados();
      std::lock_guard<std::mutex> trava(c.trava);
      if (c.ligado) chave = engine::Concat(taxaDeAmostragem, " ", nome, " ", json.dump());
    }
    return engine::AudioLibrary::Job(
        [recipe = std::move(recipe), taxaDeAmostragem, chave = std::move(chave)](engine::AudioClip& out) {
          if (chave.empty()) {
            out = engine::Synthesize(recipe, taxaDeAmostragem);
            return true;
          }
          SonsCompartilhados& c = Compartilhados();
          {
            std::lock_guard<std::mutex> trava(c.trava);
            if (auto it = c.clips.find(chave); it != c.clips.end()) {
              out = it->second;
              return true;
            }
          }
          out = engine::Synthesize(recipe, taxaDeAmostragem);
          std::lock_guard<std::mutex> trava(c.trava);
          if (c.ligado) c.clips.emplace(chave, out);
          return true;
        });
  });
  return true;
}

}  // namespace game

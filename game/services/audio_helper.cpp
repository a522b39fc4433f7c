/*
 * Plays one-shot interface clips through a single shared instance. Awake claims the pointer, the
 * static players read the source and clip names through it, and OnDestroy or the registered
 * process reset clears it.
 */
#include "game/services/audio_helper.h"

#include "engine/core/component_type.h"
#include "engine/core/world.h"
#include "game/common/estado_processo.h"

namespace game {

void AudioHelper::Awake() {
  if (instance && instance != this) {
    GetWorld().Destroy(&GetNode());
    return;
  }
  instance = this;
  GetWorld().KeepOnLoad(&GetNode());
}

void AudioHelper::OnDestroy() {
  // A duplicate destroyed by Awake must not clear the survivor's pointer when it goes.
  if (instance == this) instance = nullptr;
}

void AudioHelper::TocarSom2D(const std::string& clip) {
  if (clip.empty() || !instance) return;
  if (engine::AudioSource* source = instance->aSource.Get()) source->PlayOneShot(clip);
}

void AudioHelper::ClickBotao() {
  // This check has to come first: the argument reads a member of instance before TocarSom2D can
  // make its own test.
  if (instance) TocarSom2D(instance->clickBotao);
}

void AudioHelper::VoltarTela() {
  if (instance) TocarSom2D(instance->voltarTela);
}

ENGINE_REGISTER_COMPONENT(AudioHelper, [](engine::FieldTable<AudioHelper>& f) {
  f.Field("aSource", &AudioHelper::aSource);
  f.Field("clickBotao", &AudioHelper::clickBotao);
  f.Field("voltarTela", &AudioHelper::voltarTela);
  f.Field("somDesbloquearCao", &AudioHelper::somDesbloquearCao);
  f.Field("somDesbloquearGato", &AudioHelper::somDesbloquearGato);
  f.Field("somDesbloquearRaposa", &AudioHelper::somDesbloquearRaposa);
  f.Field("somDesbloquearEspecie", &AudioHelper::somDesbloquearEspecie);
  f.Field("somAlternarAnimal", &AudioHelper::somAlternarAnimal);
  f.Field("somAlternarEspecie", &AudioHelper::somAlternarEspecie);
  f.Field("somSelecionarCao", &AudioHelper::somSelecionarCao);
  f.Field("somSelecionarGato", &AudioHelper::somSelecionarGato);
  f.Field("somSelecionarRaposa", &AudioHelper::somSelecionarRaposa);
  f.Field("ganharEstrela", &AudioHelper::ganharEstrela);
  f.Field("desbloquearCenario", &AudioHelper::desbloquearCenario);
  f.Field("noveloDeLa", &AudioHelper::noveloDeLa);
  f.Field("osso", &AudioHelper::osso);
})

namespace {
// The static pointer outlives a world; left over, it would make the next Awake destroy its own
// node. The comma expression yields true, so the registration runs while this constant is
// initialized.
[[maybe_unused]] const bool reinicioAudioHelper =
    (RegistrarReinicioDoProcesso([] { AudioHelper::instance = nullptr; }), true);
}  // namespace

}  // namespace game

/*
 * Turns a JSON sound recipe into a flat list of synth voices, checking each field on the way.
 * ReadSynthRecipe reads the top-level fields first, then explicit voices, then tracks, whose note
 * strings expand into one voice per sounding note. Voices and tracks share ReadSound for timbre
 * and envelope. FieldReader objects write to one shared error string, where the first fault wins
 * and an empty string means all is well, so that string has to start out empty. Tempo must be
 * known before tracks are read, and the total length is settled last.
 */
#include "engine/audio/synth_recipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>

namespace engine {
namespace {

// Reads one JSON object's fields under a path, remembering the first fault.
class FieldReader {
 public:
  // Keeps references to the JSON object and the error string, so both must outlive the reader.
  // Readers for nested objects are given the same string, which lets the outer reader's Ok() see
  // their faults.
  FieldReader(const nlohmann::json& object, std::string path, std::string& error)
      : object_(object), path_(std::move(path)), error_(error) {}

  bool Ok() const { return error_.empty(); }
  void Fail(std::string_view field, std::string_view message) {
    // Later faults are dropped, so callers may read many fields in a row and check Ok() once at
    // the end.
    if (!error_.empty()) return;
    error_ = Path(field);
    error_ += ": ";
    error_ += message;
  }
  std::string Path(std::string_view field) const {
    // An empty field names the object itself. Path "voices[2]" with field "vibrato" gives
    // "voices[2].vibrato".
    if (field.empty()) return path_.empty() ? std::string("(top)") : path_;
    return path_.empty() ? std::string(field) : path_ + "." + std::string(field);
  }

  // A number within [min, max]; absent leaves `value` as it is.
  void Number(std::string_view field, double& value, double min, double max) {
    const nlohmann::json* item = Find(field);
    if (!item) return;
    if (!item->is_number()) return Fail(field, "expected a number");
    double v = item->get<double>();
    // Both ends of the range are allowed. On a fault the caller's value is left as it was.
    if (!std::isfinite(v) || v < min || v > max) {
      std::ostringstream message;
      message << v << " is out of range [" << min << ", " << max << "]";
      return Fail(field, message.str());
    }
    value = v;
  }
  void Bool(std::string_view field, bool& value) {
    const nlohmann::json* item = Find(field);
    if (!item) return;
    if (!item->is_boolean()) return Fail(field, "expected true or false");
    value = item->get<bool>();
  }
  // The string, or null when absent or wrong (a fault then).
  const std::string* String(std::string_view field) {
    const nlohmann::json* item = Find(field);
    if (!item) return nullptr;
    if (!item->is_string()) {
      Fail(field, "expected a string");
      return nullptr;
    }
    // Points into the JSON value itself, so it is good only while that value lives and is
    // unchanged.
    return item->get_ptr<const std::string*>();
  }
  const nlohmann::json* Find(std::string_view field) const {
    auto it = object_.find(field);
    return it != object_.end() ? &*it : nullptr;
  }
  // Catches misspelt field names, which would otherwise be ignored and leave a default in place. A
  // new field must be added to the caller's list as well as read.
  void RejectUnknown(std::initializer_list<std::string_view> known) {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      if (std::find(known.begin(), known.end(), it.key()) == known.end())
        return Fail(it.key(), "unknown field");
    }
  }

 private:
  const nlohmann::json& object_;
  std::string path_;
  std::string& error_;
};

// Matches the exact lower-case names; on failure `wave` is untouched.
bool ParseWave(std::string_view text, SynthWave& wave) {
  static constexpr std::pair<std::string_view, SynthWave> kWaves[] = {{"sine", SynthWave::SINE},
                                                                      {"square", SynthWave::SQUARE},
                                                                      {"triangle", SynthWave::TRIANGLE},
                                                                      {"saw", SynthWave::SAW},
                                                                      {"noise", SynthWave::NOISE}};
  for (const auto& [name, value] : kWaves) {
    if (name == text) {
      wave = value;
      return true;
    }
  }
  return false;
}

// The fields a voice and a track share: timbre, envelope, vibrato, filter.
void ReadSound(FieldReader& reader, SynthVoice& voice, std::string& error) {
  if (const std::string* wave = reader.String("wave")) {
    if (!ParseWave(*wave, voice.wave))
      reader.Fail("wave", "unknown waveform \"" + *wave + "\" (sine, square, triangle, saw, noise)");
  }
  if (const std::string* sweep = reader.String("sweep")) {
    if (*sweep == "exponential")
      voice.exponentialSweep = true;
    else if (*sweep == "linear")
      voice.exponentialSweep = false;
    else
      reader.Fail("sweep", "expected \"exponential\" or \"linear\"");
  }
  reader.Number("volume", voice.volume, 0, 16);
  reader.Number("attack", voice.attack, 0, kSynthMaxLength);
  reader.Number("decay", voice.decay, 0, kSynthMaxLength);
  reader.Number("sustain", voice.sustain, 0, 1);
  reader.Number("release", voice.release, 0, kSynthMaxLength);
  reader.Number("lowpass", voice.lowpass, 0, 20000);
  // Without its own end value the filter stays put: "lowpass" 800 alone gives an end of 800. This
  // must come after "lowpass" is read and before "lowpassEnd".
  voice.lowpassEnd = voice.lowpass;
  reader.Number("lowpassEnd", voice.lowpassEnd, 1, 20000);
  // An end that differs from a start of 0 is refused, so a sweep needs a starting cutoff above 0.
  if (voice.lowpassEnd != voice.lowpass && voice.lowpass == 0)
    reader.Fail("lowpassEnd", "needs a starting \"lowpass\"");
  if (const nlohmann::json* vibrato = reader.Find("vibrato")) {
    if (!vibrato->is_object()) return reader.Fail("vibrato", "expected an object");
    FieldReader v(*vibrato, reader.Path("vibrato"), error);
    v.Number("rate", voice.vibratoRate, 0, 100);
    v.Number("depth", voice.vibratoDepth, 0, 24);
    v.Number("delay", voice.vibratoDelay, 0, kSynthMaxLength);
    v.RejectUnknown({"rate", "depth", "delay"});
  }
  reader.Number("breath", voice.breath, 0, 1);
  if (const nlohmann::json* tremolo = reader.Find("tremolo")) {
    if (!tremolo->is_object()) return reader.Fail("tremolo", "expected an object");
    FieldReader t(*tremolo, reader.Path("tremolo"), error);
    t.Number("rate", voice.tremoloRate, 0, 100);
    t.Number("depth", voice.tremoloDepth, 0, 1);
    t.RejectUnknown({"rate", "depth"});
  }
  if (const nlohmann::json* formants = reader.Find("formants")) {
    if (!formants->is_array() || formants->empty() || formants->size() > 8)
      return reader.Fail("formants", "expected a list of up to 8 [Hz, bandwidth, gain]");
    // Stops at the first bad entry; good entries before it have already been added to the voice.
    for (size_t i = 0; i < formants->size() && reader.Ok(); ++i) {
      const nlohmann::json& f = (*formants)[i];
      std::string at = "formants[" + std::to_string(i) + "]";
      if (!f.is_array() || f.size() != 3 || !f[0].is_number() || !f[1].is_number() || !f[2].is_number())
        return reader.Fail(at, "expected [Hz, bandwidth, gain]");
      SynthFormant formant{f[0].get<double>(), f[1].get<double>(), f[2].get<double>()};
      // Written as "not inside the range" so that a NaN, which fails each comparison, is refused
      // too.
      if (!(formant.freq >= 20 && formant.freq <= 20000) ||
          !(formant.bandwidth >= 1 && formant.bandwidth <= 10000) ||
          !(formant.gain >= 0 && formant.gain <= 16))
        return reader.Fail(at, "Hz must be in [20, 20000], bandwidth in [1, 10000] and gain in [0, 16]");
      voice.formants.push_back(formant);
    }
  }
  if (const nlohmann::json* partials = reader.Find("partials")) {
    if (!partials->is_array() || partials->empty())
      return reader.Fail("partials", "expected a list of [ratio, volume] pairs");
    for (size_t i = 0; i < partials->size() && reader.Ok(); ++i) {
      const nlohmann::json& p = (*partials)[i];
      std::string at = "partials[" + std::to_string(i) + "]";
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        return reader.Fail(at, "expected [ratio, volume]");
      SynthPartial partial{p[0].get<double>(), p[1].get<double>()};
      // A ratio of 0 is refused while a volume of 0 is allowed.
      if (!(partial.ratio > 0 && partial.ratio <= 64) || !(partial.volume >= 0 && partial.volume <= 16))
        return reader.Fail(at, "ratio must be in (0, 64] and volume in [0, 16]");
      voice.partials.push_back(partial);
    }
  }
}

bool ReadVoice(const nlohmann::json& json, const std::string& path, SynthVoice& voice, std::string& error) {
  if (!json.is_object()) {
    // Written straight to the error because a FieldReader needs an object to read from.
    error = path + ": expected an object";
    return false;
  }
  FieldReader reader(json, path, error);
  ReadSound(reader, voice, error);
  reader.Number("start", voice.start, 0, kSynthMaxLength);
  reader.Number("duration", voice.duration, 0, kSynthMaxLength);
  // Checked by presence, so leaving the duration out is a fault while an explicit 0 passes.
  if (reader.Ok() && !reader.Find("duration")) reader.Fail("duration", "missing");
  // Set before "freq" is read, so noise may leave it out and end up at 0, while other waves must
  // be above 0.
  if (voice.wave == SynthWave::NOISE) voice.freq = 0;
  reader.Number("freq", voice.freq, 0, 20000);
  // Defaults to the starting frequency, so a voice without "freqEnd" holds its pitch.
  voice.freqEnd = voice.freq;
  reader.Number("freqEnd", voice.freqEnd, 0, 20000);
  if (reader.Ok() && voice.wave != SynthWave::NOISE && voice.freq <= 0)
    reader.Fail("freq", "must be above 0");
  // An exponential sweep works by ratio, so both ends must be above 0 or both be 0. Noise going
  // from 0 to 0 passes; 0 to 500 does not.
  if (reader.Ok() && voice.exponentialSweep && (voice.freq <= 0) != (voice.freqEnd <= 0))
    reader.Fail("freqEnd", "an exponential sweep cannot reach or leave 0 Hz");
  reader.RejectUnknown({"wave", "volume", "attack", "decay", "sustain", "release", "vibrato", "lowpass",
                        "lowpassEnd", "partials", "sweep", "start", "duration", "freq", "freqEnd", "breath",
                        "formants", "tremolo"});
  return reader.Ok();
}

// Expands one track's notes into voices; returns the track's length in beats.
bool ReadTrack(const nlohmann::json& json, const std::string& path, const SynthRecipe& recipe,
               std::vector<SynthVoice>& voices, double& beats, std::string& error) {
  if (!json.is_object()) {
    error = path + ": expected an object";
    return false;
  }
  FieldReader reader(json, path, error);
  // The track's sound is read once and copied for each note, which then sets its own timing and
  // frequency.
  SynthVoice sound;
  ReadSound(reader, sound, error);
  double startBeat = 0, octave = 0, gate = 0.9, bend = 1, hitFreq = 440;
  reader.Number("start", startBeat, 0, 100000);
  reader.Number("octave", octave, -4, 4);
  reader.Number("gate", gate, 0.01, 1);
  reader.Number("bend", bend, 0.01, 100);
  reader.Number("freq", hitFreq, 1, 20000);
  reader.RejectUnknown({"wave",    "volume",     "attack",   "decay",  "sustain",  "release", "vibrato",
                        "lowpass", "lowpassEnd", "partials", "sweep",  "start",    "octave",  "gate",
                        "bend",    "freq",       "notes",    "breath", "formants", "tremolo"});
  const std::string* notes = reader.String("notes");
  if (reader.Ok() && !notes) reader.Fail("notes", "missing");
  // Has to return here, since the note string is dereferenced below.
  if (!reader.Ok()) return false;

  // The caller has limited tempo to 20..400, so this never divides by zero. At 120 a beat lasts
  // 0.5 s.
  const double secondsPerBeat = 60.0 / recipe.tempo;
  std::istringstream tokens(*notes);
  std::string token;
  double beat = startBeat;
  for (int index = 0; tokens >> token; ++index) {
    // A token is a name with optional beats: "C4:2" is C4 for two beats and "C4" alone lasts one.
    // Both views point into `token` and hold until the next one is read.
    std::string_view name = token, length = "1";
    if (size_t colon = token.find(':'); colon != std::string::npos) {
      name = std::string_view(token).substr(0, colon);
      length = std::string_view(token).substr(colon + 1);
    }
    std::string at = "notes[" + std::to_string(index) + "] \"" + token + "\"";
    char* end = nullptr;
    // Copied because strtod needs a terminated string, which a view does not promise.
    std::string lengthText(length);
    double noteBeats = std::strtod(lengthText.c_str(), &end);
    // The empty test catches "C4:", the end test catches trailing characters as in "2z", and the
    // range test also refuses "nan" and "inf".
    if (lengthText.empty() || *end != '\0' || !(noteBeats > 0 && noteBeats <= 1024)) {
      reader.Fail(at, "the beats after ':' must be a number above 0");
      return false;
    }
    double hz = hitFreq;
    // "-" is a rest and "x" a hit at the track's "freq"; anything else must parse as a note, which
    // replaces the frequency.
    if (name != "-" && name != "x" && !NoteFrequency(name, hz)) {
      reader.Fail(at, "not a note (like C4, F#3, Bb2), \"-\" or \"x\"");
      return false;
    }
    if (name != "-") {
      // Checked per note against the whole recipe's list, since explicit voices and earlier tracks
      // count towards the same cap.
      if (voices.size() >= kSynthMaxVoices) {
        reader.Fail(at, "more than " + std::to_string(kSynthMaxVoices) + " voices");
        return false;
      }
      SynthVoice voice = sound;
      // The octave shift applies to named notes; "x" keeps the track's frequency as given.
      if (name != "x") hz *= std::pow(2.0, octave);
      voice.start = beat * secondsPerBeat;
      // The gate shortens the sound but not the beat count: at tempo 120 and gate 0.9, "C4:2"
      // sounds for 0.9 s while the next note starts 1 s later.
      voice.duration = noteBeats * gate * secondsPerBeat;
      voice.freq = hz;
      // Bend is a ratio: 1 holds the pitch, and 0.5 ends an octave lower.
      voice.freqEnd = hz * bend;
      if (voice.start + voice.duration > kSynthMaxLength) {
        reader.Fail(at, "the note ends after " + std::to_string(int(kSynthMaxLength)) + " s");
        return false;
      }
      voices.push_back(std::move(voice));
    }
    // Rests advance the beat as well, so a trailing "-:2" makes the track two beats longer.
    beat += noteBeats;
  }
  // Counted from beat 0, so the track's start offset is included.
  beats = beat;
  return true;
}

}  // namespace

// Accepts a letter in either case, an optional # or b, and an octave from -9 to 9. On failure `hz`
// is left alone.
bool NoteFrequency(std::string_view note, double& hz) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (note.size() < 2 || note.size() > 4) return false;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
  if (letter < 'A' || letter > 'G') return false;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  if (note[i] == '#')
    ++semitone, ++i;
  else if (note[i] == 'b')
    --semitone, ++i;
  if (i >= note.size()) return false;
  bool negative = note[i] == '-';
  if (negative) ++i;
  // Exactly one digit must remain, so "C10" and "C4x" are refused.
  if (i + 1 != note.size() || note[i] < '0' || note[i] > '9') return false;
  int octave = (note[i] - '0') * (negative ? -1 : 1);
  // Semitones away from A4: A4 gives 0 and 440 Hz, C4 gives -9 and about 261.6 Hz, and Bb2 gives
  // -24 + 10 - 9 = -23 and about 116.5 Hz. Cb4 gives -10, which is B3.
  int fromA4 = (octave - 4) * 12 + semitone - 9;
  hz = 440.0 * std::pow(2.0, fromA4 / 12.0);
  return true;
}

bool ReadSynthRecipe(const nlohmann::json& json, std::string_view recipeName, SynthRecipe& out,
                     std::string& error) {
  // Nothing from an earlier recipe survives. After a failure `out` may be partly filled, so
  // callers should go by the return value.
  out = SynthRecipe{};
  out.name = recipeName;
  std::string fault;
  // Adds the recipe's name to the first fault. The caller's `error` is written only on failure.
  auto finish = [&]() {
    if (fault.empty()) return true;
    error = "sound recipe '" + std::string(recipeName) + "': " + fault;
    return false;
  };
  if (!json.is_object()) {
    fault = "(top): expected an object";
    return finish();
  }
  FieldReader reader(json, "", fault);
  reader.Number("length", out.length, 0, kSynthMaxLength);
  reader.Number("peak", out.peak, 0, 1);
  double seed = 1;
  reader.Number("seed", seed, 0, 4294967295.0);
  // The range fits in 32 bits, which a double holds exactly; a fraction is cut off, so 7.9 becomes
  // 7.
  out.seed = static_cast<uint64_t>(seed);
  reader.Bool("loop", out.loop);
  reader.Number("tempo", out.tempo, 20, 400);
  double beats = 0;
  reader.Number("beats", beats, 0, 100000);
  reader.RejectUnknown({"length", "peak", "seed", "loop", "tempo", "beats", "voices", "tracks"});
  if (!reader.Ok()) return finish();

  const nlohmann::json* voices = reader.Find("voices");
  const nlohmann::json* tracks = reader.Find("tracks");
  if (voices && !voices->is_array()) reader.Fail("voices", "expected a list");
  if (tracks && !tracks->is_array()) reader.Fail("tracks", "expected a list");
  // Empty lists count as nothing, so an empty "voices" without tracks is a fault as well.
  if (reader.Ok() && (voices ? voices->size() : 0) + (tracks ? tracks->size() : 0) == 0)
    reader.Fail("voices", "a recipe needs at least one voice or track");
  if (reader.Ok() && voices && voices->size() > kSynthMaxVoices)
    reader.Fail("voices", "more than " + std::to_string(kSynthMaxVoices) + " voices");
  if (!reader.Ok()) return finish();

  for (size_t i = 0; voices && i < voices->size(); ++i) {
    SynthVoice voice;
    if (!ReadVoice((*voices)[i], "voices[" + std::to_string(i) + "]", voice, fault)) return finish();
    out.voices.push_back(std::move(voice));
  }
  double trackBeats = 0;
  for (size_t i = 0; tracks && i < tracks->size(); ++i) {
    double b = 0;
    // Tracks append to the same list as the explicit voices and take only the tempo from the
    // recipe, which was read above.
    if (!ReadTrack((*tracks)[i], "tracks[" + std::to_string(i) + "]", out, out.voices, b, fault))
      return finish();
    // The longest track sets the loop's beats; shorter ones do not repeat to fill it.
    trackBeats = std::max(trackBeats, b);
  }
  // A loop of tracks lasts whole beats, whatever its last note's release.
  if (out.length == 0 && (beats > 0 || (out.loop && trackBeats > 0)))
    out.length = (beats > 0 ? beats : trackBeats) * 60.0 / out.tempo;
  // A length given directly was range-checked when read; this covers one worked out from beats,
  // such as 64 beats at tempo 120 making 32 s.
  if (out.length > kSynthMaxLength) reader.Fail("beats", "the loop lasts longer than the cap");
  // Reached by a loop built from explicit voices alone, which have no beats to take a length from.
  if (reader.Ok() && out.loop && out.length == 0)
    reader.Fail("length", "a loop needs a length, beats or tracks");
  return finish();
}

}  // namespace engine

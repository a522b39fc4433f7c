#include "engine/host/sdl/sdl_host.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/host/headless/headless_host.h"
#include "engine/host/headless/host_world.h"
#include "engine/host/sdl/gl_render_backend.h"
#if PAWBOLT_MIXER
#include "engine/host/sdl/mixer_audio_backend.h"
#endif
#include "engine/platform/data_dir.h"
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Sound for the windowed and the --headless-gl runs alike: the device SDL picks (SDL_AUDIODRIVER
// names one: "disk" records to SDL_DISKAUDIOFILE, "dummy" mixes into nothing), or silence with one
// line when none opens.
void InstallHostAudio(World& world) {
#if PAWBOLT_MIXER
  InstallMixerAudio(world);
#else
  (void)world;
  Log::Line("audio: built without SDL2_mixer; no sound");
#endif
}

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// SDL tries every driver it was built with, and some libraries print to stderr when theirs cannot
// work (libwayland without XDG_RUNTIME_DIR, libasound without a card). The drivers that cannot work
// here are left out beforehand; SDL_VIDEODRIVER and SDL_AUDIODRIVER still choose when set.
void ChooseVideoDrivers(bool headlessGl) {
  if (EnvSet("SDL_VIDEODRIVER")) return;
  if (headlessGl) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    return;
  }
  // Wayland finds its socket by an absolute WAYLAND_DISPLAY or under XDG_RUNTIME_DIR.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((wayland && wayland[0] == '/') || EnvSet("XDG_RUNTIME_DIR")) return;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (!name || std::strcmp(name, "wayland") == 0) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// Somewhere sound could go: a sound server's socket, an ALSA playback device, or an ALSA
// configuration of the machine's own that may send it elsewhere.
bool SoundOutputLikely() {
  if (EnvSet("PULSE_SERVER")) return true;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
    for (const char* socket : {"/pulse/native", "/pipewire-0"})
      if (Exists(std::string(run) + socket)) return true;
  if (Exists("/run/pulse/native") || Exists("/etc/asound.conf")) return true;
  if (const char* home = std::getenv("HOME"); home && *home && Exists(std::string(home) + "/.asoundrc"))
    return true;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("pcmC") && name.ends_with("p")) return true;
  }
  return false;
}

void ChooseAudioDriver() {
  if (EnvSet("SDL_AUDIODRIVER") || SoundOutputLikely()) return;
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  Log::Line(
      "audio: no sound device here (no sound server, no ALSA device); the sound is mixed into "
      "SDL's \"dummy\" driver, unheard (SDL_AUDIODRIVER chooses another)");
}

}  // namespace

// A sound job waits here until the gate opens, unless it runs on a thread that steps the world
// (a clip made at once, where it is asked for): those must never wait for a frame.
struct SoundWorkGate {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
  std::thread::id stepping[2];

  void Wait() {
    const std::thread::id self = std::this_thread::get_id();
    if (self == stepping[0] || self == stepping[1]) return;
    std::unique_lock lock(mutex);
    opened.wait(lock, [this] { return open; });
  }
  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    opened.notify_all();
  }
};

void SdlHost::HoldSoundWork(World& world) {
  AudioLibrary* library = world.GetSystem<AudioLibrary>();
  if (!library || !library->CurrentPreparer()) return;
  auto gate = std::make_shared<SoundWorkGate>();
  gate->stepping[0] = mainThread_;
  gate->stepping[1] = std::this_thread::get_id();
  library->SetPreparer([gate, inner = library->CurrentPreparer()](std::string_view name) {
    AudioLibrary::Job job = inner(name);
    if (!job) return job;
    return AudioLibrary::Job([gate, job = std::move(job)](AudioClip& out) {
      gate->Wait();
      return job(out);
    });
  });
  soundGate_ = std::move(gate);
}

void SdlHost::ReleaseSoundWork() {
  if (!soundGate_) return;
  soundGate_->Open();
  soundGate_.reset();
}

SdlHost::SdlHost(HostOptions options, WindowOptions window) : options_(std::move(options)), window_(window) {}

SdlHost::~SdlHost() {
  recorder_.Finish();  // it hears the world's input: before the world goes
  ReleaseSoundWork();  // the world's library waits for its jobs as it goes
  if (world_) {
    NotePlacement();
    SavePlacement();
  }
  // The world owns the backend, whose GL objects need the context: world first.
  world_.reset();
  pendingBackend_.reset();
  if (logFileOpen_) Log::CloseFile();
  if (controller_) SDL_GameControllerClose(controller_);
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  if (context_) SDL_GL_DeleteContext(context_);
  if (sdlWindow_) SDL_DestroyWindow(sdlWindow_);
  if (sdlStarted_) SDL_Quit();
}

bool SdlHost::Open(std::string& error, bool& noDisplay) {
  if (!OpenVideo(error, noDisplay) || !OpenWindow(error)) return false;
  auto backend = std::make_unique<GlRenderBackend>();
  if (!InitBackend(*backend, error)) return false;
  pendingBackend_ = std::move(backend);
  FinishOpen();
  return true;
}

bool SdlHost::OpenVideo(std::string& error, bool& noDisplay) {
  noDisplay = false;
  const bool driverAsked = EnvSet("SDL_VIDEODRIVER");
  ChooseVideoDrivers(window_.headlessGl);
  // Long compositions (a Chinese name) arrive whole, as SDL_TEXTEDITING_EXT.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    error = Concat("window: SDL cannot start its video: ", SDL_GetError());
    noDisplay = !window_.headlessGl;
    return false;
  }
  sdlStarted_ = true;
  // SDL falls back to drivers that show nothing when no display server answers; a window there
  // would run invisibly, so say so instead.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible =
      driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && !window_.headlessGl && !driverAsked) {
    error = Concat("window: no display found (SDL fell back to its \"", driver, "\" driver)");
    noDisplay = true;
    return false;
  }
  ChooseAudioDriver();  // SDL starts its audio with the world's sound (InstallHostAudio)
  if (!window_.headlessGl) PlaceFromMemory(windowX_, windowY_);
  return true;
}

// Logs nothing: the scene may be building on a worker meanwhile (OpenAndStart), so what it has to
// say waits in openNotes_ for FinishOpen.
bool SdlHost::OpenWindow(std::string& error) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (window_.headlessGl) flags |= SDL_WINDOW_HIDDEN;
  if (window_.fullscreen && !window_.headlessGl)
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  else if (remember_ && placement_.maximized)
    flags |= SDL_WINDOW_MAXIMIZED;
  sdlWindow_ = SDL_CreateWindow("Paw Bolt", windowX_, windowY_, window_.width, window_.height, flags);
  if (!sdlWindow_) {
    error = Concat("window: cannot open a ", window_.width, "x", window_.height, " window: ", SDL_GetError());
    return false;
  }
  fullscreen_ = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  context_ = SDL_GL_CreateContext(sdlWindow_);
  if (!context_) {
    const char* driver = SDL_GetCurrentVideoDriver();
    error = Concat("window: no OpenGL 3.3 core context (driver \"", driver ? driver : "?",
                   "\"): ", SDL_GetError());
    return false;
  }
  if (epoxy_gl_version() < 33) {
    error = Concat("window: OpenGL 3.3 is needed, the driver gives ", epoxy_gl_version() / 10, ".",
                   epoxy_gl_version() % 10);
    return false;
  }
  if (!window_.headlessGl) {
    if (!window_.vsync) {
      SDL_GL_SetSwapInterval(0);
    } else if (SDL_GL_SetSwapInterval(1) != 0) {
      openNotes_.push_back(
          Concat("window: vsync refused (", SDL_GetError(), "); the frame cap alone paces frames"));
    }
  }
  return true;
}

bool SdlHost::InitBackend(GlRenderBackend& backend, std::string& error) {
  if (!backend.Init(error)) return false;
  if (!window_.font.empty()) backend.UiRenderer().SetFontPath(window_.font);
  backend.SetRenderScale(window_.renderScale);
  if (!options_.assetsDir.empty()) backend.UiRenderer().SetSpriteFolder(options_.assetsDir + "/Sprites");
  return true;
}

void SdlHost::FinishOpen() {
  for (const std::string& note : openNotes_) Log::Line(note);
  openNotes_.clear();
  OpenAccelerometer();
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) OpenController(i);
  const char* driver = SDL_GetCurrentVideoDriver();
  Log::Line(Concat("window: ", driver ? driver : "?", " video, ", window_.width, "x", window_.height,
                   window_.headlessGl ? " drawn offscreen"
                   : window_.vsync    ? ", vsync"
                                      : ", no vsync"));
}

std::unique_ptr<GlRenderBackend> SdlHost::TakeBackend() { return std::move(pendingBackend_); }

HostWorldSettings SdlHost::WorldSettings(std::unique_ptr<GlRenderBackend> backend) {
  int width = 0, height = 0;
  DrawableSize(width, height);
  HostWorldSettings settings;
  settings.hostName = "window";
  settings.screenWidth = width;
  settings.screenHeight = height;
  settings.fixedClock = false;
  backend_ = backend.get();
  settings.backend = std::move(backend);
  settings.beforeScene = [this](World& world) {
    InstallHostAudio(world);
    if (!options_.record.empty()) recorder_.NotePrefs(world);  // before the scene may change them
  };
  return settings;
}

bool SdlHost::Start(std::string& error) {
  if (!pendingBackend_) {
    error = "window: no GL backend to draw with (Open first)";
    return false;
  }
  HostWorld started;
  const bool ok = StartHostWorld(options_, WorldSettings(std::move(pendingBackend_)), started, error);
  return AdoptWorld(ok, started, error);
}

bool SdlHost::AdoptWorld(bool ok, HostWorld& started, std::string& error) {
  logFileOpen_ = started.logFileOpen;
  // Said before the log file opened; said again where the player will look.
  for (const std::string& kept : memory_.KeptAside())
    Log::Line(Concat("window: the remembered window could not be used and was kept as ", kept,
                     "; the window opened as if nothing were remembered"));
  world_ = std::move(started.world);
  if (!world_) backend_ = nullptr;  // it went with the settings
  // An offscreen run keeps the headless device: no browser pops up from a script.
  if (world_ && !window_.headlessGl)
    if (auto* platform = world_->GetSystem<Platform>()) platform->device.SetBackend(&device_);
  if (ok && !options_.record.empty() &&
      !recorder_.Begin(options_, *world_, "window", started.dataDir, error)) {
    Log::Line(error);
    return false;
  }
  return ok;
}

bool SdlHost::OpenAndStart(std::string& error, bool& noDisplay) {
  if (!OpenVideo(error, noDisplay)) return false;
  mainThread_ = std::this_thread::get_id();
  // Opening the window is mostly the GL driver's libraries loading, which the scene does not need:
  // the scene is built on a worker meanwhile, drawn by nothing until the window's backend replaces
  // the null one. Every SDL call stays here; the worker's one need of SDL, the sound device the
  // scene's clips are made for, is met here while it waits.
  HostWorldSettings settings = WorldSettings(nullptr);
  std::mutex handover;
  std::condition_variable changed;
  World* waiting = nullptr;  // the worker's world, waiting for its sound
  bool soundReady = false, workerDone = false;
  settings.beforeScene = [&](World& world) {
    std::unique_lock lock(handover);
    waiting = &world;
    changed.notify_all();
    changed.wait(lock, [&] { return soundReady; });
    if (!options_.record.empty()) recorder_.NotePrefs(world);  // before the scene may change them
  };
  HostWorld started;
  bool worldOk = false;
  std::string worldError;
  // The first frame's step goes there too (a recorded run notes each frame's input as its frame
  // begins, so it steps here as ever). Its input is none: what SDL has queued by then is the next
  // frame's, and its screen is the size the window was asked for.
  const bool stepAhead = options_.record.empty();
  std::thread builder([&] {
    worldOk = StartHostWorld(options_, std::move(settings), started, worldError);
    if (worldOk && stepAhead) {
      HoldSoundWork(*started.world);
      started.world->Step(kFirstFrameTime, kFirstFrameTime);
    }
    std::lock_guard lock(handover);
    workerDone = true;
    changed.notify_all();
  });
  {
    std::unique_lock lock(handover);
    changed.wait(lock, [&] { return waiting || workerDone; });
    if (waiting) InstallHostAudio(*waiting);
    soundReady = true;
    changed.notify_all();
  }
  // Until the join only the worker logs.
  bool ok = OpenWindow(error);
  builder.join();
  std::unique_ptr<GlRenderBackend> backend;
  if (ok) {
    backend = std::make_unique<GlRenderBackend>();
    ok = InitBackend(*backend, error);
    FinishOpen();
  }
  if (!ok) {
    ReleaseSoundWork();
    started.world.reset();  // before the log file it may have opened closes
    logFileOpen_ = started.logFileOpen;
    return false;
  }
  if (worldOk) {
    backend_ = backend.get();
    RenderSystem* render = started.world->GetSystem<RenderSystem>();
    render->SetBackend(std::move(backend));
    render->Backend()->SetUi(started.world->GetSystem<UISystem>());
  }
  if (!AdoptWorld(worldOk, started, error)) {
    ReleaseSoundWork();
    if (!worldOk) {
      error = worldError;
      worldErrorLogged_ = true;
    }
    return false;
  }
  if (stepAhead) ShowSteppedFrame();
  return true;
}

void SdlHost::ShowSteppedFrame() {
  realTime_ += kFirstFrameTime;
  UpdateTextInput();
  int width = 0, height = 0;
  DrawableSize(width, height);
  // Laid out for the size asked for: a drawable of another size (a high-DPI desktop) shows nothing
  // of this frame, and the next one is stepped and drawn at the real size.
  const Screen* screen = world_->GetSystem<Screen>();
  RenderSystem* render = world_->GetSystem<RenderSystem>();
  if (!screen || !render || screen->Width() != width || screen->Height() != height) return;
  backend_->SetWindowSize(width, height);
  render->LastFrame();  // built and drawn now that the GL backend is in place
  backend_->Present(width, height);
  SDL_GL_SwapWindow(sdlWindow_);
  ++framesShown_;
}

void SdlHost::DrawableSize(int& width, int& height) const {
  width = window_.width;
  height = window_.height;
  if (sdlWindow_) SDL_GL_GetDrawableSize(sdlWindow_, &width, &height);
}

void SdlHost::UpdateScreen() {
  if (!world_) return;
  int width = 0, height = 0;
  DrawableSize(width, height);
  Screen* screen = world_->GetSystem<Screen>();
  if (!screen) return;
  // Some desktops report a minimised window as 0x0, others keep its size: either way it shows nothing.
  screen->SetMinimized(minimized_ || width <= 0 || height <= 0);
  if (width > 0 && height > 0 && (screen->Width() != width || screen->Height() != height))
    screen->SetSize(width, height);
}

void SdlHost::PlaceFromMemory(int& x, int& y) {
  std::string error;
  const std::string dir = DataDir::ResolveFromEnvironment(options_.dataDir, error);
  if (dir.empty()) {
    Log::Line(Concat("window: its size and place will not be remembered: ", error));
    return;
  }
  remember_ = true;
  WindowPlacement remembered;
  const bool known = memory_.Load(dir, remembered);
  placement_ = WindowPlacement{};
  placement_.width = window_.width;
  placement_.height = window_.height;
  placement_.fullscreen = window_.fullscreen;
  if (known) {
    placement_.hasPosition = remembered.hasPosition;
    placement_.x = remembered.x;
    placement_.y = remembered.y;
    placement_.display = remembered.display;
    // --window asks for a window of that size: neither the remembered size nor full screen.
    if (!window_.sizeGiven) {
      if (remembered.width > 0) {
        placement_.width = remembered.width;
        placement_.height = remembered.height;
      }
      placement_.maximized = remembered.maximized;
      if (!window_.fullscreenGiven) placement_.fullscreen = remembered.fullscreen;
    }
  }
  window_.width = placement_.width;
  window_.height = placement_.height;
  window_.fullscreen = placement_.fullscreen;
  std::vector<SDL_Rect> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(i, &bounds) != 0) bounds = SDL_Rect{};  // keeps the indices
    displays.push_back(bounds);
  }
  const WindowSpot spot = WindowMemory::ChooseSpot(placement_, displays);
  x = y = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(spot.display));
  if (!spot.centred) {
    x = spot.x;
    y = spot.y;
  }
  if (!known) return;
  Log::Line(Concat("window: as it was left (", memory_.Path(), "): ", placement_.width, "x",
                   placement_.height, spot.centred ? ", centred" : Concat(" at ", spot.x, ",", spot.y),
                   " on display ", spot.display,
                   placement_.fullscreen  ? ", full screen"
                   : placement_.maximized ? ", maximised"
                                          : ""));
  if (placement_.hasPosition && spot.centred)
    Log::Line(Concat("window: the place it was left at (", placement_.x, ",", placement_.y,
                     ") is on no display now; centred"));
}

void SdlHost::NotePlacement() {
  if (!remember_ || !sdlWindow_) return;
  const Uint32 flags = SDL_GetWindowFlags(sdlWindow_);
  if (flags & SDL_WINDOW_MINIMIZED) return;  // a minimised window says nothing of where it will be
  WindowPlacement now = placement_;
  now.fullscreen = fullscreen_;
  now.maximized = !fullscreen_ && (flags & SDL_WINDOW_MAXIMIZED) != 0;
  if (const int display = SDL_GetWindowDisplayIndex(sdlWindow_); display >= 0) now.display = display;
  // Size and place are those of the plain window, to go back to from full screen or maximised.
  if (!now.fullscreen && !now.maximized) {
    int width = 0, height = 0;
    SDL_GetWindowSize(sdlWindow_, &width, &height);
    if (width > 0 && height > 0) {
      now.width = std::clamp(width, WindowMemory::kMinSize, WindowMemory::kMaxSize);
      now.height = std::clamp(height, WindowMemory::kMinSize, WindowMemory::kMaxSize);
    }
    SDL_GetWindowPosition(sdlWindow_, &now.x, &now.y);
    now.hasPosition = true;
  }
  if (now == placement_) return;
  placement_ = now;
  placementDirty_ = true;
  placementChangedAt_ = realTime_;
}

void SdlHost::SavePlacement() {
  if (!remember_) return;
  placementDirty_ = false;
  memory_.Save(placement_);
}

void SdlHost::ToggleFullscreen() {
  if (!sdlWindow_ || window_.headlessGl) return;
  NotePlacement();  // the plain window's size and place, to come back to
  const bool want = !fullscreen_;
  if (SDL_SetWindowFullscreen(sdlWindow_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Line(Concat("window: cannot switch full screen: ", SDL_GetError()));
    return;
  }
  fullscreen_ = want;
  NotePlacement();
  UpdateScreen();
}

void SdlHost::SetBackground(bool background) {
  if (background == background_) return;
  background_ = background;
  if (!background) returning_ = true;
  Log::Line(background ? "window: in the background; sound held" : "window: back; sound resumed");
  if (auto* audio = world_ ? world_->GetSystem<AudioSystem>() : nullptr) audio->SetPaused(background);
}

void SdlHost::Frame(float dt) {
  ReleaseSoundWork();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (!HandleEvent(event)) quit_ = true;
    if (event.type == SDL_TEXTEDITING_EXT) SDL_free(event.editExt.text);  // the event's own copy
  }
  if (returning_) {
    returning_ = false;
    if (dt > kReturnFrameTime) dt = kReturnFrameTime;
  }
  if (placementDirty_ && realTime_ - placementChangedAt_ >= kPlacementSettleSeconds) SavePlacement();
  UpdateScreen();
  int width = 0, height = 0;
  DrawableSize(width, height);
  // A real window takes the frame straight into its back buffer; --headless-gl keeps the target.
  if (backend_ && !window_.headlessGl) backend_->SetWindowSize(width, height);
  realTime_ += dt;
  recorder_.OnFrame(dt);
  world_->Step(dt, realTime_);
  UpdateTextInput();
  if (backend_ && sdlWindow_) {
    backend_->Present(width, height);
    SDL_GL_SwapWindow(sdlWindow_);
    ++framesShown_;
  }
}

void SdlHost::UpdateTextInput() {
  const UISystem* ui = world_ ? world_->GetSystem<UISystem>() : nullptr;
  TextInput* field = ui ? ui->FocusedInput() : nullptr;
  if (!field) {
    if (editing_) {
      editing_ = false;
      // Desktops keep text input on from the start; phones hide their keyboard again.
      if (SDL_HasScreenKeyboardSupport()) SDL_StopTextInput();
    }
    return;
  }
  // The candidate window sits by the field: its rect in window points, origin top left.
  const Rect r = ui->ScreenRect(field->GetNode());
  const Vec2 topLeft = ScreenToWindow({r.min.x, r.max.y});
  const Vec2 bottomRight = ScreenToWindow({r.max.x, r.min.y});
  SDL_Rect rect;
  rect.x = static_cast<int>(std::floor(topLeft.x));
  rect.y = static_cast<int>(std::floor(topLeft.y));
  rect.w = static_cast<int>(std::ceil(bottomRight.x - topLeft.x));
  rect.h = static_cast<int>(std::ceil(bottomRight.y - topLeft.y));
  const bool moved =
      rect.x != textRect_.x || rect.y != textRect_.y || rect.w != textRect_.w || rect.h != textRect_.h;
  if (!editing_ || moved) {
    SDL_SetTextInputRect(&rect);
    textRect_ = rect;
  }
  if (!editing_) {
    editing_ = true;
    SDL_StartTextInput();
  }
}

void SdlHost::Run(int maxFrames) {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  float dt = kFirstFrameTime;  // the first frame has nothing to measure
  for (int frame = 0; !quit_ && (maxFrames <= 0 || frame < maxFrames); ++frame) {
    const Uint64 begin = SDL_GetPerformanceCounter();
    Frame(dt);
    // Cap at the game's target; -1 leaves the pace to vsync.
    const int target = world_->Time().TargetFrameRate();
    if (target > 0) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - begin) / frequency;
      const double wait = 1.0 / target - spent;
      if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double measured = static_cast<double>(now - last) / frequency;
    last = now;
    dt = static_cast<float>(measured < HostOptions::kMinFrameTime   ? HostOptions::kMinFrameTime
                            : measured > HostOptions::kMaxFrameTime ? HostOptions::kMaxFrameTime
                                                                    : measured);
  }
  if (quit_) Log::Line("window: closed");
}

int SdlHost::Main(const HostOptions& options, const WindowOptions& window) {
  if (window.headlessGl) {
    // The context must outlive the headless host, which owns the backend: open it out here.
    SdlHost gl(options, window);
    std::string error;
    bool noDisplay = false;
    if (!gl.Open(error, noDisplay)) {
      Log::Line(Concat("headless-gl: ", error,
                       " (Mesa's software renderer needs libgl1-mesa-dri; try LIBGL_ALWAYS_SOFTWARE=1)"));
      return 1;
    }
    HostOptions headless = options;
    headless.headless = true;
    // --window sizes the offscreen picture, and so the screen the script's points are in.
    const int width = window.width, height = window.height;
    return HeadlessHost::Main(headless, gl.TakeBackend(), [width, height](World& world) {
      if (Screen* screen = world.GetSystem<Screen>()) screen->SetSize(width, height);
      InstallHostAudio(world);
    });
  }

  SdlHost host(options, window);
  std::string error;
  bool noDisplay = false;
  if (!host.OpenAndStart(error, noDisplay)) {
    if (noDisplay) {
      std::fprintf(
          stderr,
          "pawbolt: %s.\n"
          "There is no display to open the game's window on. To run without one:\n"
          "  build/pawbolt --headless --play --script FILE     (automation, see docs/automation.md)\n"
          "  build/pawbolt --headless-gl --play --script FILE  (the same, drawn offscreen, with "
          "screenshots)\n",
          error.c_str());
      return 0;
    }
    if (!host.worldErrorLogged_) Log::Line(error);
    return 1;
  }
  host.Run();
  return 0;
}

}  // namespace engine

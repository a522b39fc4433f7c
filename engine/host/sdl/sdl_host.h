#pragma once
// The windowed host: SDL2 for the window, events and game controllers, an OpenGL 3.3 core context
// (libepoxy) drawn by GlRenderBackend. The world is set up exactly as the headless host does it
// (StartHostWorld), with the real local clock and the window's drawable size as the screen.
//
// Each frame: SDL events go into engine::Input (the mouse as the pointer, fingers as touches, keys,
// Escape and the Android back key as Escape, typed text and the input method's composition (its
// candidate window placed by the focused text field), the first game controller's left stick as
// the axes and its buttons and pad as keys, the device's accelerometer as Input's acceleration, or
// the controller's when the device has none), the world steps by the real frame time, the frame is
// drawn straight into the window's back buffer and swapped. Vsync is asked for unless told not to
// (a refusal is logged, not fatal); Clock::TargetFrameRate above 0 also caps the loop. F11 toggles
// full screen. Closing the window ends the run; focus changes are logged and readable through
// HasFocus.
//
// A minimised window (or an app the system sent to the background) is silent: the audio system's
// global pause holds every voice until the window is back; the player's own volume is untouched.
// The first frame after a return (focus back, or out of the background) counts as one ordinary
// frame, however long the absence was, so that no timer of the game leaps.
//
// The window opens as the player left it (size, place, display, full screen or maximised, kept in
// the data dir by WindowMemory) unless the command line says otherwise; a place on no display now
// falls back to centred. --headless-gl neither reads nor writes it.
//
// With --headless-gl there is no window to show: SDL's offscreen driver (EGL with Mesa's software
// renderer, no display server) gives the context, and the headless host runs its script on it at
// the --window size, with the same sound device as a windowed run when one opens
// (SDL_AUDIODRIVER=disk records it).
//
// Before SDL starts, drivers that cannot work on this machine are left out, so that their
// libraries print nothing: Wayland without a socket to find, ALSA and the sound servers when
// there is no device and no server (SDL's dummy driver then mixes into nothing, with one log line).
//
// Screen coordinates follow the engine: pixels of the drawable, origin at the bottom left.

#include <SDL.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/math.h"
#include "engine/host/headless/host_options.h"
#include "engine/host/headless/host_world.h"
#include "engine/host/headless/run_recorder.h"
#include "engine/host/sdl/sdl_device_backend.h"
#include "engine/host/sdl/window_memory.h"
#include "engine/host/sdl/window_options.h"

namespace engine {

class World;
class GlRenderBackend;

struct SoundWorkGate;

class SdlHost {
 public:
  SdlHost(HostOptions options, WindowOptions window);
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // SDL, the window and the GL context, and a ready GL backend. False with a reason; `noDisplay`
  // is set when there is simply no display to open a window on.
  bool Open(std::string& error, bool& noDisplay);
  // The world, drawn by the GL backend (which it then owns). After Open.
  bool Start(std::string& error);
  // Open and Start at once, the world built and its first frame stepped on a worker while the
  // window and its context open, that frame shown once they are: what the game's own start does.
  bool OpenAndStart(std::string& error, bool& noDisplay);
  // Frames drawn and swapped so far.
  int FramesShown() const { return framesShown_; }
  // What a frame counts for when there is nothing to measure it by (the first).
  static constexpr float kFirstFrameTime = 1.0f / 60.0f;
  // Runs frames until the window closes or `maxFrames` (> 0) have run.
  void Run(int maxFrames = 0);
  // One frame: events, a step of `dt` seconds, present.
  void Frame(float dt);
  // Feeds one SDL event to the engine; false when it asks the run to end.
  bool HandleEvent(const SDL_Event& event);

  World& GetWorld() { return *world_; }
  GlRenderBackend* Backend() { return backend_; }
  // The GL backend from Open, before Start hands it to a world; for --headless-gl.
  std::unique_ptr<GlRenderBackend> TakeBackend();
  bool HasFocus() const { return focused_; }
  bool InBackground() const { return background_; }
  // The most the first frame after a return counts for, in seconds.
  static constexpr float kReturnFrameTime = 1.0f / 60.0f;
  bool Fullscreen() const { return fullscreen_; }
  SDL_Window* Window() { return sdlWindow_; }
  // The window as it will be remembered; written a moment after it last changed, and at exit.
  const WindowPlacement& Placement() const { return placement_; }
  static constexpr double kPlacementSettleSeconds = 0.5;
  void DrawableSize(int& width, int& height) const;

  // SDL's accelerometer reading (m/s^2, +z out of the screen, so a phone lying face up reads
  // +9.8 on z) as Input's acceleration: in g, face up reading (0, 0, -1).
  static Vec3 AccelerationFromSensor(const float data[3]);

  // The whole windowed (or --headless-gl) run of the executable; returns its exit code.
  static int Main(const HostOptions& options, const WindowOptions& window);

 private:
  // Open in its steps: SDL and where the window goes; the window and its context; the GL backend
  // ready to draw; what is said and opened once the window is there.
  bool OpenVideo(std::string& error, bool& noDisplay);
  bool OpenWindow(std::string& error);
  bool InitBackend(GlRenderBackend& backend, std::string& error);
  void FinishOpen();
  // Start in its steps: the world's settings (drawn by `backend`, or by the null backend while
  // none is ready); the started world taken in.
  HostWorldSettings WorldSettings(std::unique_ptr<GlRenderBackend> backend);
  bool AdoptWorld(bool ok, HostWorld& started, std::string& error);
  // The first frame, stepped on OpenAndStart's worker: drawn, presented and swapped.
  void ShowSteppedFrame();
  void UpdateScreen();
  void ToggleFullscreen();
  // The remembered window merged with the command line: size and flags into window_, where it
  // opens into x and y.
  void PlaceFromMemory(int& x, int& y);
  // Reads the window's state into placement_ (not while minimised); a change is saved once settled.
  void NotePlacement();
  void SavePlacement();
  // Minimised or back: the sound is held or let go, and a return marks the next frame.
  void SetBackground(bool background);
  // Window points (origin top left) to screen pixels (origin bottom left), and back.
  Vec2 WindowToScreen(float x, float y) const;
  Vec2 ScreenToWindow(Vec2 screen) const;
  // Text input on while a field is focused, with the IME's candidates placed by it.
  void UpdateTextInput();
  void OpenController(int index);
  void OpenAccelerometer();
  int FingerSlot(int64_t fingerId, bool begin, bool end);
  // OpenAndStart's first frame is drawn before the sound workers start (on two cores they took
  // their share from it); they go on at the next frame, or on any way out.
  void HoldSoundWork(World& world);
  void ReleaseSoundWork();

  HostOptions options_;
  WindowOptions window_;
  bool sdlStarted_ = false;
  SDL_Window* sdlWindow_ = nullptr;
  SDL_GLContext context_ = nullptr;
  SDL_GameController* controller_ = nullptr;
  SDL_Sensor* accelerometer_ = nullptr;   // the device's own, when it has one
  bool controllerAccelerometer_ = false;  // the controller's feeds Input instead
  uint64_t controllerKeys_ = 0;           // keys the controller holds down, one bit per Key
  bool editing_ = false;                  // a text field is focused
  SDL_Rect textRect_{};                   // the rect last given to SDL_SetTextInputRect
  int windowX_ = SDL_WINDOWPOS_CENTERED, windowY_ = SDL_WINDOWPOS_CENTERED;
  std::vector<std::string> openNotes_;  // what opening the window had to say, logged by FinishOpen
  bool worldErrorLogged_ = false;       // OpenAndStart's error came from the world, which logged it
  int framesShown_ = 0;
  std::shared_ptr<SoundWorkGate> soundGate_;  // while held (HoldSoundWork)
  std::thread::id mainThread_;
  std::unique_ptr<GlRenderBackend> pendingBackend_;
  GlRenderBackend* backend_ = nullptr;
  SdlDeviceBackend device_;  // declared before the world, so it outlives it
  std::unique_ptr<World> world_;
  RunRecorder recorder_;  // --record
  bool logFileOpen_ = false;
  bool quit_ = false;
  bool focused_ = true;
  bool fullscreen_ = false;
  bool minimized_ = false;
  bool background_ = false;
  bool returning_ = false;  // the frame being prepared follows an absence
  WindowMemory memory_;
  WindowPlacement placement_;
  bool remember_ = false;  // a real window with a data dir: its placement is kept
  bool placementDirty_ = false;
  double placementChangedAt_ = 0;
  int64_t fingers_[10] = {};  // SDL finger id per touch slot, 0 = free
  bool fingerUsed_[10] = {};
  double realTime_ = 0;
};

}  // namespace engine

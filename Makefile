# The two commands of the README:
#   make play   installs what is missing, builds the game (the executable and its libraries, no
#               tests or benchmarks), and starts it
#   make test   installs what is missing, builds, and runs every test (a plain gcc build and a clang
#               ASan+UBSan build, then the save loader's fuzzer for 20 s)

BUILD    ?= build
ASAN     ?= build-asan
JOBS     ?= $(shell nproc)
PACKAGES := cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            nlohmann-json3-dev libglm-dev libstb-dev libsdl2-dev libsdl2-mixer-dev libepoxy-dev \
            libgl1-mesa-dri fonts-dejavu-core fonts-wqy-microhei clang libclang-rt-dev lld

.PHONY: all deps build play test test-plain asan-build test-asan fuzz bench clean

all: build

deps:
	@sh tools/install-deps.sh $(PACKAGES)

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

# The sanitized build is clang's, its libraries with libFuzzer's coverage hooks, so the fuzzer links
# them instead of building the game a third time; -O1 runs the scene tests several times faster than -O0.
# Line tables are all the sanitizers' reports need (file and line of every frame), and compile
# faster than full debug information.
$(ASAN)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPAWBOLT_SANITIZE=ON \
	  -DPAWBOLT_FUZZ_HOOKS=ON -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# A plain `make play` opens the main menu; ARGS passes flags (`make play ARGS="--play --level 3"`).
ARGS ?=

# With no display to open a window on, the bot plays one run headless and prints its summary line;
# its data folder is its own, so the player's profile never gets the bot's coins.
play: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target pawbolt
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ./$(BUILD)/pawbolt $(ARGS); else \
	  echo "no display: the bot plays one run headless (build/pawbolt --headless --autoplay)"; \
	  ./$(BUILD)/pawbolt --headless --autoplay --data-dir $(BUILD)/autoplay 2>$(BUILD)/autoplay.log; fi

# Both builds first; then the fuzzer takes one core for its 20 s while the plain build's tests run
# on every core at the lowest priority (its log follows theirs): they take nothing from the
# fuzzer, and its core from the moment it is done, where a job fewer left that core idle for the
# tests' last minute. The sanitized tests, the slowest, get every core.
test: build asan-build
	@echo "== the plain build's tests, beside the fuzzer (fuzz/run.sh, log in $(ASAN)/fuzz.log)"
	@FUZZ_LIBS=$(ASAN) sh fuzz/run.sh > $(ASAN)/fuzz.log 2>&1 & fuzz=$$!; \
	  nice -n 19 ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS); plain=$$?; \
	  wait $$fuzz; fuzzed=$$?; cat $(ASAN)/fuzz.log; \
	  [ $$fuzzed -eq 0 ] || echo "fuzz/run.sh failed"; [ $$plain -eq 0 ] && [ $$fuzzed -eq 0 ]
	$(ASAN_TESTS)

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

asan-build: deps $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS)

# Mesa and SDL keep a few allocations to the end in libraries they have already unloaded, so the
# window's tests run with every check but the leak check. Every allocation records the stack that
# made it; the top 8 frames name the place (a report's own stack stays whole) at a quarter less
# of the tests' time than the default 30: ASAN_OPTIONS=malloc_context_size=30 for a deeper look.
ASAN_CONTEXT := malloc_context_size=8
define ASAN_TESTS
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:$(ASAN_CONTEXT) UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS) -LE host_sdl
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:$(ASAN_CONTEXT) UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS) -L host_sdl
endef

test-asan: asan-build
	$(ASAN_TESTS)

# The save loader under libFuzzer (clang) for a short while; FUZZ_SECONDS=600 for a long run.
fuzz: deps $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS) --target pawbolt_game
	FUZZ_LIBS=$(ASAN) sh fuzz/run.sh

# The desktop install: the executable, its assets, the menu entry and the icons under PREFIX
# (bin/, share/pawbolt/assets, share/applications, share/icons/hicolor); DESTDIR stages it.
PREFIX ?= /usr/local
.PHONY: install
install: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target pawbolt pawbolt_icons
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

clean:
	rm -rf $(BUILD) $(ASAN) build-fuzz

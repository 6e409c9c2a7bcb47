# Quick start:
#   make demo   installs what is missing, builds, packs examples/demo and runs it
#   make test   builds and runs every test (scripts with and without their compiled form)
# Also: make asan (the tests under AddressSanitizer + UBSan), make fuzz (libFuzzer targets).

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)

DEPS := cmake ninja-build g++ clang pkg-config libsqlite3-dev libcurl4-openssl-dev libsdl2-dev \
        libjpeg62-turbo-dev libjpeg-turbo-progs libpng-dev libgtest-dev libssl-dev strace \
        xvfb xdotool python3
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: all deps build demo test asan fuzz clean

all: build

deps:
	@missing=$$(for p in $(DEPS); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing >/dev/null; \
	fi

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The demo runs in a window when a display exists; headless it renders the first page to
# $(BUILD)/demo.png and ends.
demo: build
	mkdir -p $(BUILD)/demo
	$(BUILD)/tools/yorvpack create --compile $(BUILD)/demo/demo.bdb examples/demo
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD)/yorvrun --root $(BUILD)/device $(BUILD)/demo/demo.bdb; \
	else \
	  $(BUILD)/yorvrun --headless --root $(BUILD)/device --screenshot $(BUILD)/demo.png $(BUILD)/demo/demo.bdb && \
	  echo "headless: first page written to $(BUILD)/demo.png"; \
	fi

# Twice: the second run reads every script statement from its text (no compiled form), which
# must behave the same.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(BUILD) && YORV_NO_COMPILE=1 ctest --output-on-failure -j $(JOBS)

asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DYORV_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYORV_FUZZ=ON -DYORV_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for t in $(FUZZ_BUILD)/tests/fuzz_*; do \
	  name=$$(basename $$t); corpus=tests/fuzz/corpus/$${name#fuzz_}; mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  echo "== $$name ($(FUZZ_SECONDS) s)"; \
	  $$t -max_total_time=$(FUZZ_SECONDS) $(FUZZ_BUILD)/corpus/$$name $$( [ -d $$corpus ] && echo $$corpus ) || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

# The README's two commands. Everything else is CMake's; see CMakePresets.json.
#   make run    install what is missing, build, start the program
#   make test   install what is missing, build, run every test
# `make run` installs only what building and running the program needs; the test tools come
# with `make test`, the packaging tools with `make package`.
.PHONY: all setup setup-test setup-bench build run test test-asan bench clean setup-win32 \
        build-win32 test-win32 run-win32 setup-package package test-packages soak \
        build-fuzz fuzz fuzz-merge docs-screenshots install-formconv

all: build

setup:
	bash scripts/setup.sh linux

setup-test:
	bash scripts/setup.sh linux test

setup-bench:
	bash scripts/setup.sh bench

# Everything, the tests included.
build: setup-test
	cmake --preset linux -DBUILD_TESTING=ON $(if $(CI),-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
	cmake --build --preset linux

# The program alone: no test is configured, so nothing a test needs is looked for.
run: setup
	cmake --preset linux -DBUILD_TESTING=OFF $(if $(CI),-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
	cmake --build --preset linux --target big5_caption_demo
	build/linux/app/big5_caption_demo

JOBS := $(shell nproc 2>/dev/null || echo 2)

# Every test: the Linux build's, the unit and GUI tests again under the sanitizers, and the
# Windows program's under Wine. The benchmarks are built too, so that they keep compiling.
test: setup-bench build
	bash scripts/setup.sh gui
	ctest --preset linux -j $(JOBS)
	$(MAKE) test-asan
	$(MAKE) test-win32

# formconv where git's textconv finds it after `make clean` (see the README).
FORMCONV_DIR ?= $(HOME)/.local/bin

install-formconv: setup
	cmake --preset linux -DBUILD_TESTING=OFF $(if $(CI),-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
	cmake --build --preset linux --target formconv
	install -D -m 755 build/linux/tools/formconv/formconv $(FORMCONV_DIR)/formconv

# The README's pictures of the windows (docs/form1.png, docs/form2.png): the ones the Linux
# end-to-end test takes, which checks what they show. Not part of `make test`, which leaves
# the sources as they are.
docs-screenshots: build
	bash scripts/setup.sh gui
	ctest --preset linux -R '^e2e\.linux$$'
	bash scripts/docs_screenshots.sh build/linux/e2e-artifacts/linux docs

# Leaks inside libdbus, which Qt's X11 layer loads, are the system's, not ours.
test-asan: setup-test
	cmake --preset linux-asan $(if $(CI),-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
	cmake --build --preset linux-asan
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/e2e/lsan_suppressions.txt \
	  ctest --preset linux-asan -L 'unit|gui' -j $(JOBS)

# The description benchmarks, then the windows' start-up and modal display next to their
# peers on a private Xvfb, the Linux start-up phase by phase, and windows of 10 to 5,000
# children drawn off screen next to the same in Qt (a few minutes).
bench: setup-bench build-win32
	bash scripts/setup.sh gui
	build/linux/bench/form_bench
	build/linux/bench/loading_at_scale_bench
	bash bench/reader_instructions.sh build/linux
	bash bench/window_bench.sh build/linux build/win32
	bash bench/phase_bench.sh build/linux
	bash bench/growth_bench.sh build/linux
	bash bench/formconv_memory.sh build/linux/tools/formconv/formconv

# The 32-bit Windows program, cross-built with mingw-w64 and run under Wine. The cross build
# takes formconv and rescomp from the Linux build. Wine runs in the project's own prefix
# under build/win32/, never in ~/.wine.
WIN32_PREFIX := $(CURDIR)/build/win32/wine-prefix

setup-win32:
	bash scripts/setup.sh win32

build-win32: build setup-win32
	cmake --preset win32 $(if $(CI),-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
	cmake --build --preset win32

test-win32: build-win32
	ctest --preset win32 -j $(JOBS)

run-win32: build-win32
	bash scripts/wine_prefix.sh $(WIN32_PREFIX)
	WINEPREFIX=$(WIN32_PREFIX) WINEDEBUG=-all wine build/win32/app/big5_caption_demo.exe

# The Debian packages, the program's and the kit's -dev package (build/linux/packages/; the
# linux preset builds with Debian's hardening flags, and the same commit makes the same
# packages), and the Windows installer and zip (build/win32/packages/).
setup-package:
	bash scripts/setup.sh package

package: build build-win32 setup-package
	cmake --build --preset linux --target package
	cmake --build --preset win32 --target package

# The packages as users meet them: the .deb unpacked and the installer run under Wine (for
# everyone, then for one user), each program then through the end-to-end scenario; the -dev
# package unpacked and the example built against it; and the .debs built twice more from the
# last commit, in two other folders, to compare. Slow, so not part of `make test`.
test-packages: build build-win32 setup-package
	bash scripts/setup.sh gui
	ctest --preset linux-packages
	ctest --preset win32-packages

# The long soak of the modal cycle: 10,000 cycles in-process on Qt's offscreen platform, then
# the real programs driven from outside, the Linux one under Xvfb and openbox and the Windows
# one under Wine, 100 warm-up cycles and 1,000 measured ones each. Fails when resident memory
# grows by more than 256 KiB over the measured cycles or anything of a window is left.
SOAK_MAX_GROWTH_KIB := 256

soak: build-win32
	bash scripts/setup.sh gui
	build/linux/tests/soak/modal_cycle_soak 10000 $(SOAK_MAX_GROWTH_KIB)
	bash tests/soak/program_soak.sh linux build/linux/app/big5_caption_demo 1100 $(SOAK_MAX_GROWTH_KIB)
	bash tests/soak/program_soak.sh win32 build/win32/app/big5_caption_demo.exe 1100 \
	  $(CURDIR)/build/win32/soak-wine-prefix $(SOAK_MAX_GROWTH_KIB)

# Fuzzing: the five libFuzzer targets of tests/fuzz, built with Debian's clang under the
# address and undefined-behaviour sanitizers, each run for FUZZ_SECONDS in FUZZ_WORKERS
# processes (default: half the cores, at most 8). `make test` replays what they keep
# without clang. `make fuzz-merge` minimises what runs found into tests/fuzz/corpus.
FUZZ_SECONDS ?= 60
FUZZ_WORKERS ?=
FUZZ_TARGETS := stream_read_fuzz stream_load_fuzz text_convert_fuzz stream_round_trip_fuzz \
                text_edit_fuzz

build-fuzz:
	bash scripts/setup.sh linux test fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz --target $(FUZZ_TARGETS) formconv

fuzz: build-fuzz
	bash scripts/fuzz.sh run $(FUZZ_SECONDS) $(FUZZ_WORKERS)

fuzz-merge: build-fuzz
	bash scripts/fuzz.sh merge

clean:
	rm -rf build

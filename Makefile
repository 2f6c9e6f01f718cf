# The README's two commands. Everything else is CMake's; see CMakePresets.json.
#   make run    install what is missing, build, start the program
#   make test   install what is missing, build, run every test
.PHONY: all setup build run test test-asan bench clean

all: build

setup:
	bash scripts/setup.sh linux

build: setup
	cmake --preset linux $(if $(CI),-DWARNINGS_AS_ERRORS=ON)
	cmake --build --preset linux

run: build
	build/linux/app/big5_caption_demo

test: build
	bash scripts/setup.sh gui
	ctest --preset linux

test-asan: setup
	cmake --preset linux-asan $(if $(CI),-DWARNINGS_AS_ERRORS=ON)
	cmake --build --preset linux-asan
	ctest --preset linux-asan

bench: setup
	cmake --preset linux
	cmake --build --preset linux --target form_bench
	build/linux/bench/form_bench

clean:
	rm -rf build

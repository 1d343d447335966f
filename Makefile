# Every target wraps a CMake preset (CMakePresets.json); the dependencies are
# installed first when anything is missing.

.PHONY: all run test asan lint format-check deps build clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake --preset release
	cmake --build --preset release

# The main program: the whole tour of the device simulator's demonstration (see README.md).
run: deps
	cmake --preset release
	cmake --build --preset release --target kestrum-sim kestrum-settings
	@scripts/run-main build/release

test: deps
	cmake --preset dev
	cmake --build --preset dev
	ctest --preset dev

asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

# Whether every C++ file is as clang-format writes it; CI runs this first.
format-check: deps
	@scripts/check-format

# The format check, then clang-tidy (.clang-tidy) over every source of the library folders, in
# the lint preset: one compile unit per source, so the compile database names real files.
lint: format-check
	cmake --preset lint
	@scripts/run-tidy build/lint

clean:
	rm -rf build

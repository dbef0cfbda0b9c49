# The two entry points of the README: `make run` and `make test`. Both install what the
# project needs first, so they work on a fresh machine.
.PHONY: run test asan bench fuzz bootstrap install package clean

# Where `make install` puts the window, its desktop entry and the exchange file's MIME type;
# the user's own folders by default, so no root is needed (PREFIX=/usr/local for everyone).
PREFIX ?= $(HOME)/.local

bootstrap:
	./scripts/bootstrap

run: bootstrap
	cmake --preset dev
	cmake --build --preset dev
	./scripts/run-app build/dev

test: bootstrap
	cmake --preset dev
	cmake --build --preset dev
	ctest --preset dev

asan: bootstrap
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

bench: bootstrap
	cmake --preset bench
	cmake --build --preset bench

# Every fuzz target for FUZZ_SECONDS each (fuzz/run); what they learn stays in build/fuzz/corpus.
FUZZ_SECONDS ?= 60
fuzz: bootstrap
	cmake --preset fuzz
	cmake --build --preset fuzz
	./fuzz/run build/fuzz $(FUZZ_SECONDS)

install: bootstrap
	cmake --preset dev
	cmake --build --preset dev --target purso purso-cli purso_desktop_files
	cmake --install build/dev --prefix "$(PREFIX)"

# The Debian package build/dev/purso_<version>_<arch>.deb (CPack, packaging/CMakeLists.txt), from
# the same build as `make test`; `sudo apt-get install ./build/dev/purso_*.deb` installs it.
package: bootstrap
	cmake --preset dev
	cmake --build --preset dev
	cmake --build --preset dev --target purso_desktop_files
	cmake --build --preset dev --target package

clean:
	rm -rf build

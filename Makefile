# The two entry points of the README: `make run` and `make test`. Both install what the
# project needs first, so they work on a fresh machine.
.PHONY: run test asan bench bootstrap clean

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

clean:
	rm -rf build

# make run   - installs what is missing, builds, and starts the terminal on the
#              embedded SQLite database in the default terminal home (demo data on
#              first start)
# make test  - installs what is missing, builds, and runs every test on SQLite and
#              PostgreSQL (a private PostgreSQL is started when ZADU_TEST_PG is unset)
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Objects are cached by ccache relative to the checkout, so another clone or build
# folder of the same sources reuses them.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: run test build deps configure clean bench

deps:
	@bash scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)

test: build
	@bash scripts/test.sh $(BUILD)

bench: build
	@bash scripts/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)

# Front door: `make` builds, `make run` runs every program on its example,
# `make test` runs the suite, `make sanitize` runs it under ASan and UBSan.
PRESET ?= release
BUILD := build
P ?=

.PHONY: all build run test sanitize bench bench-literal install fuzz clean bundle

all: build

build:
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

# `make run` runs each program on examples/<program>.in and compares what it
# prints with examples/<program>.ans; it fails when an answer differs.
# `make run P=<program>` runs one program on the terminal's standard input and
# output and fails with the program's exit status (make reports it as
# "Error <status>"). The build's own output goes to standard error.
run:
	@cmake --preset $(PRESET) >&2
	@cmake --build --preset $(PRESET) >&2
ifeq ($(P),)
	@bash tools/examples.sh $(BUILD)
else
	@test -x $(BUILD)/bin/$(P) || { echo "make run: no program $(P) in $(BUILD)/bin" >&2; exit 2; }
	@exec $(BUILD)/bin/$(P)
endif

# `make bundle` writes each program as one self-contained source file,
# build/bundle/<program>.cpp, that `g++ -std=c++20 -O2 <file>` alone compiles.
bundle:
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) --target bundle

test: build
	@ctest --preset $(PRESET)

sanitize:
	@$(MAKE) --no-print-directory test PRESET=sanitize

# `make bench` prints one table: each program at its capacity against the time
# needed just to read the same input.
bench: build
	@bash bench/run.sh $(BUILD)

# `make bench-literal` measures swapsweep against its literal exchange sort
# (about half a minute per shape).
bench-literal: build
	@bash bench/literal.sh $(BUILD)

# `make install PREFIX=/usr/local` installs the eleven programs into PREFIX/bin.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# `make fuzz` runs the in-process targets (fuzz/inprocess.sh: each fast path
# against its reference under libFuzzer) and then the fuzzer on every program
# (fuzz/run.sh), FUZZ_SECONDS each, under ASan and UBSan; each prints
# executions and findings, and keeps them in fuzz/out/. It fails when either
# found something.
FUZZ_SECONDS ?= 30

fuzz:
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/inprocess.sh; inprocess=$$?; \
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh; programs=$$?; \
	exit $$((inprocess > programs ? inprocess : programs))

clean:
	rm -rf build build-debug build-sanitize build-fuzz build-fuzz-inprocess

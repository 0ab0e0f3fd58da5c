# Sourced by the scripts: the compile jobs, the step messages and quiet builds.

# One compile job per core, but no more than memory allows: a sanitized compile of the largest
# files takes up to a gigabyte and a half, so two gigabytes are counted per job.
jobs=$(nproc)
mem_jobs=$(awk '/MemAvailable/ {print int($2 / 2000000)}' /proc/meminfo)
[ "$mem_jobs" -ge 1 ] && [ "$mem_jobs" -lt "$jobs" ] && jobs=$mem_jobs

script=$(basename "$0")
# step TEXT: says which step the script is on, with the time it started.
step() { printf '\n[%s %s] %s\n' "$script" "$(date +%H:%M:%S)" "$*"; }
# note TEXT: a remark on the current step.
note() { printf '    %s\n' "$*"; }

# configure PRESET: configures a build, printing only what goes wrong.
configure() {
  local log
  log=$(mktemp)
  if ! cmake --preset "$1" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

# build PRESET [TARGET...]: builds the targets (all without any), printing the compiler messages
# and, at most once a minute, how far the build has come (build steps done of how many), rather
# than a line per file; a build with nothing to do prints nothing.
build() {
  local preset=$1
  shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  NINJA_STATUS='[ninja %f/%t] ' cmake --build --preset "$preset" -j "$jobs" "${targets[@]}" | build_progress
  return "${PIPESTATUS[0]}"
}

# build_progress: filters ninja's output (its status lines prefixed by "[ninja DONE/TOTAL] "):
# passes every other line, and once a minute says how many steps are done. It waits for lines at
# most a few seconds at a time, so that a long compile or link still gets its line every minute.
build_progress() {
  local line partial="" done_steps=0 total_steps=0 now
  local next=$((SECONDS + 60))
  while :; do
    if IFS= read -r -t 5 line; then
      line=$partial$line
      partial=""
      if [[ $line =~ ^\[ninja\ ([0-9]+)/([0-9]+)\]\  ]]; then
        done_steps=${BASH_REMATCH[1]}
        total_steps=${BASH_REMATCH[2]}
      elif [[ $line != "ninja: no work to do." ]]; then
        printf '%s\n' "$line"
      fi
    elif [ $? -gt 128 ]; then
      partial+=$line  # timed out: keep what came of the line so far
    else
      [ -n "$partial$line" ] && printf '%s\n' "$partial$line"
      break
    fi
    if [ "$SECONDS" -ge "$next" ]; then
      now=$(date +%H:%M:%S)
      if [ "$total_steps" -gt 0 ]; then
        note "[$now] $done_steps of $total_steps build steps done"
      else
        note "[$now] building"
      fi
      next=$((SECONDS + 60))
    fi
  done
}

# test_count PRESET LABEL: how many tests of the label the configured build holds.
test_count() {
  ctest --preset "$1" -N -L "$2" | awk '/^Total Tests:/ {print $3}'
}

# run_tests CTEST_ARGUMENT...: runs ctest, showing the tests that fail (with their output), the
# ones that are not run and the summary, but not two lines for every test that passes.
run_tests() {
  ctest "$@" | { grep --line-buffered -vE '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$' || true; }
}

# Sourced by the scripts: the compile jobs, the step messages and quiet builds.

# The compiler cache's settings that the builds rely on, set here rather than in the user's ccache
# configuration (a CI machine has none): paths below the checkout are hashed as paths relative to
# the build directory, so that clones at other places share the cache where their compiles match.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}

# One compile job per core, but no more than memory allows: a sanitized compile of the largest
# files takes up to a gigabyte and a half, so two gigabytes are counted per job. mem_jobs is how
# many jobs the free memory allows, jobs_why why jobs is what it is.
cores=$(nproc)
mem_jobs=$(awk '/MemAvailable/ {print int($2 / 2000000)}' /proc/meminfo)
jobs=$cores
jobs_why="one a core"
if [ "$mem_jobs" -lt "$cores" ]; then
  jobs=$((mem_jobs >= 1 ? mem_jobs : 1))
  jobs_why="$cores cores, but $(awk '/MemAvailable/ {printf "%.1f", $2 / 1000000}' /proc/meminfo) GB of memory free and 2 GB counted a job"
fi

script=$(basename "$0")
# step TEXT: says which step the script is on, with the time it started.
step() {
  [ -n "${DROVN_LANE:-}" ] || printf '\n'
  printf '[%s %s] %s\n' "$script" "$(date +%H:%M:%S)" "$*"
}
# note TEXT: a remark on the current step.
note() { printf '    %s\n' "$*"; }
# progress TEXT: how far a long step has come, said at most once a minute by its caller.
progress() { note "[$(date +%H:%M:%S)] $*"; }

# timed LABEL COMMAND...: runs the command; where the script keeps its parts' times (DROVN_TIMES
# names the file), adds the part's start, end, lane and label to them (show_times).
timed() {
  local label=$1 start
  shift
  start=$(date +%s)
  "$@"
  [ -z "${DROVN_TIMES:-}" ] ||
    printf '%s %s %s %s\n' "$start" "$(date +%s)" "${DROVN_LANE:--}" "$label" >>"$DROVN_TIMES"
}

# show_times STARTED: the measured times of the parts kept by timed, in the order they started,
# each from and to the minute and second of the run (since STARTED, as date +%s).
show_times() {
  [ -s "${DROVN_TIMES:-}" ] || return 0
  sort -n -s -k1,1 "$DROVN_TIMES" | awk -v started="$1" '
    function clock(t) { t -= started; return sprintf("%2d:%02d", int(t / 60), t % 60) }
    {
      label = $0
      sub(/^[^ ]+ [^ ]+ [^ ]+ /, "", label)
      lane = $3 == "-" ? "" : $3 ": "
      printf "    %s to %s  %3d min %2d s  %s%s\n", clock($1), clock($2), int(($2 - $1) / 60), ($2 - $1) % 60, lane, label
    }'
}

# configure PRESET: configures a build, printing only what goes wrong. The release build, optimised
# by the training's counts, gets an empty count file (a header alone, as g++ writes one) for every
# object file the training never compiled: g++ compiles it as with no file, but ccache, which
# hashes the count file of each compile, caches it only when there is one.
configure() {
  local log
  log=$(mktemp)
  if ! cmake --preset "$1" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
  [ "$1" = release ] || return 0
  local counts object header
  counts=$(find build/release-train -name '*.gcda' -size +12c -print -quit 2>/dev/null)
  [ -n "$counts" ] || return 0
  header=$(mktemp)
  head -c 12 "$counts" >"$header"
  ninja -C build/release -t targets all | sed -nE 's/^(.*)\.o: CXX_COMPILER.*/\1/p' |
    while IFS= read -r object; do
      [ -e "build/release/$object.gcda" ] && continue
      mkdir -p "$(dirname "build/release/$object")"
      cp "$header" "build/release/$object.gcda"
    done
  rm -f "$header"
}

# train_release: the training of the optimised g++ build (the release preset), which lays out and
# inlines its code by how often each branch and call ran here: builds drovn-replay counting where
# its code runs (the release-train preset), and plays with it bot battles on seeds of their own
# (none of those the scripts, the tests or the benchmarks play) and replays one of their logs. The
# counts go to a file beside each object file of build/release-train, anew on every call; the
# release build copies them when it is configured, after them. The battles are the same on every run, and so are the counts.
train_release() {
  configure release-train
  build release-train drovn-replay
  local tool=$PWD/build/release-train/bin/drovn-replay work battle seed bot_seed run=()
  find build/release-train -name '*.gcda' -delete
  # Where the system allows, the battles run at the same addresses every time (no address space
  # randomisation), so that the counts of code whose branches follow addresses (hash tables of
  # pointers) come out the same too: the same counts on every run, the same compiles, which ccache
  # then serves from its cache (all but a few whose counts follow the wall clock).
  setarch -R true 2>/dev/null && run=(setarch -R)
  work=$(mktemp -d)
  for battle in "101 11" "202 12" "303 13" "404 14" "505 15" "606 16"; do
    read -r seed bot_seed <<<"$battle"
    (cd "$work" && "${run[@]}" "$tool" bots --seed "$seed" --bot-seed "$bot_seed" --log "battle-$seed.json" >/dev/null)
  done
  (cd "$work" && "${run[@]}" "$tool" check battle-101.json >/dev/null)
  rm -rf "$work"
}

# build PRESET [TARGET...]: builds the targets (all without any), printing the compiler messages
# and, at most once a minute, how far the build has come (build steps done of how many), rather
# than a line per file; a build with nothing to do prints nothing. The trained builds' option files
# (cmake/profile/) are hashed by ccache by their text, not their times, which differ in each clone.
build() {
  local preset=$1
  shift
  local targets=() run=()
  [ $# -gt 0 ] && targets=(--target "$@")
  case $preset in
    release | release-train) run=(env CCACHE_COMPILERCHECK=content) ;;
  esac
  if [ -n "${DROVN_SIDE:-}" ]; then
    # Beside the debug build, whose suite waits for it, the builds of the other lanes take the
    # cores it leaves (nice) and the jobs the memory it leaves allows (build_jobs); when that
    # changes (the debug build or another side lane ends), the build is stopped and goes on with
    # the new count (the compiles stopped are started again).
    run+=(nice -n 10)
    local status
    while :; do
      status=0
      build_side "$preset" "$@" || status=$?
      [ "$status" -eq 0 ] && return 0
      [ -e "$DROVN_LANES/restarted-$BASHPID" ] || return "$status"
      rm -f "$DROVN_LANES/restarted-$BASHPID"
    done
  fi
  NINJA_STATUS='[ninja %f/%t] ' "${run[@]}" cmake --build --preset "$preset" -j "$jobs" "${targets[@]}" |
    filter_progress build
  return "${PIPESTATUS[0]}"
}

# build_side PRESET [TARGET...]: the build of build in a side lane, run by ninja with build_jobs
# jobs until that count changes: then stopped, saying so in DROVN_LANES/restarted-PID; fails when
# stopped.
build_side() {
  local preset=$1 shell=$BASHPID n
  shift
  n=$(build_jobs)
  rm -f "$DROVN_LANES/restarted-$shell"
  {
    NINJA_STATUS='[ninja %f/%t] ' "${run[@]}" ninja -C "build/$preset" -j "$n" "$@" &
    local ninja=$! watcher status=0
    ( while [ "$(build_jobs)" = "$n" ]; do sleep 2; done
      : >"$DROVN_LANES/restarted-$shell"
      kill -INT "$ninja" 2>/dev/null ) &
    watcher=$!
    wait "$ninja" || status=$?
    kill "$watcher" 2>/dev/null || true
    exit "$status"
  } | grep -v --line-buffered -e '^ninja: build stopped: interrupted by user\.$' -e '^ninja: Entering directory' |
    filter_progress build
  return "${PIPESTATUS[0]}"
}

# build_jobs: the compile jobs of a build in a side lane of scripts/test (DROVN_SIDE; the lanes
# named in DROVN_SIDE_LANES): while the debug build runs, a share of the memory it leaves, then a
# share of all of it, shared by the side lanes still running (run_lanes says which have ended);
# never more than jobs, never fewer than one.
build_jobs() {
  local running=0 lane n
  for lane in $DROVN_SIDE_LANES; do
    [ -e "$DROVN_LANES/ended-$lane" ] || running=$((running + 1))
  done
  [ "$running" -ge 1 ] || running=1
  if [ -e "$DROVN_LANES/debug-build" ]; then n=$((mem_jobs / running)); else n=$(((mem_jobs - jobs) / running)); fi
  [ "$n" -le "$jobs" ] || n=$jobs
  [ "$n" -ge 1 ] || n=1
  printf '%s\n' "$n"
}

# filter_progress build|tests: filters a build's output (ninja's status lines, prefixed by
# "[ninja DONE/TOTAL] ", and its "no work to do") or ctest's (run_tests), passing every other line
# and keeping count of the steps or tests done, and says how far it has come once a minute. It waits
# for lines at most a few seconds at a time, so that a long compile, link or test still gets its
# line every minute.
filter_progress() {
  local kind=$1 line partial="" done_count=0 total=0
  local next=$((SECONDS + 60))
  while :; do
    if IFS= read -r -t 5 line; then
      line=$partial$line
      partial=""
      if [ "$kind" = build ]; then
        if [[ $line =~ ^\[ninja\ ([0-9]+)/([0-9]+)\]\  ]]; then
          done_count=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
        elif [[ $line != "ninja: no work to do." ]]; then
          printf '%s\n' "$line"
        fi
      elif [[ $line =~ ^\ *([0-9]+)/([0-9]+)\ Test\ +# ]]; then
        done_count=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
        [[ $line =~ \ Passed\ +[0-9.]+\ sec$ ]] || printf '%s\n' "$line"
      elif ! [[ $line =~ ^\ +Start\ +[0-9]+:\  ]]; then
        printf '%s\n' "$line"
      fi
    elif [ $? -gt 128 ]; then
      partial+=$line  # timed out: keep what came of the line so far
    else
      [ -n "$partial$line" ] && printf '%s\n' "$partial$line"
      break
    fi
    if [ "$SECONDS" -ge "$next" ]; then
      if [ "$total" -gt 0 ]; then
        progress "$done_count of $total $([ "$kind" = build ] && echo "build steps" || echo tests) done"
      elif [ "$kind" = build ]; then
        progress "building"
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
# ones that are not run and the summary, but not two lines for every test that passes; once a
# minute, how many tests are done; then the tests that skipped themselves, with why.
run_tests() {
  local report status
  report=$(mktemp)
  ctest "$@" --output-junit "$report" | filter_progress tests
  status=${PIPESTATUS[0]}
  skipped_tests "$report"
  rm -f "$report"
  return "$status"
}

# skipped_tests REPORT: the tests that skipped themselves in a ctest run (its JUnit report, which
# holds every test's output), each with the reason it gives. A suite run as one test passes when
# only some of its tests skip, and ctest does not say so.
skipped_tests() {
  [ -f "$1" ] || return 0
  awk '
    function text(s) {
      gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s)
      gsub(/&amp;/, "\\&", s)
      return s
    }
    /:[0-9]+: Skipped$/ { reason = ""; collecting = 1; next }
    collecting && /^\[  SKIPPED \] / {
      name = $0
      sub(/^\[  SKIPPED \] /, "", name)
      sub(/ \([0-9]+ ms\)$/, "", name)
      printf "    skipped: %s%s\n", text(name), reason == "" ? "" : ": " text(reason)
      collecting = 0
      next
    }
    collecting { reason = reason (reason == "" ? "" : " ") $0 }
  ' "$1"
}

# window_displays: how many virtual displays the window tests spread over: one a compile job, at
# most eight. A window test's own process does nearly all of its work (the software renderer draws
# in it; its X server took about 2 % of a core), and the longest test (a tour's restart, about 40 s)
# is a small part of all of them together (about 40 display-minutes), so the displays end about
# together. DROVN_WINDOW_DISPLAYS sets it.
window_displays() {
  local displays=${DROVN_WINDOW_DISPLAYS:-$(( jobs > 8 ? 8 : jobs ))}
  [ "$displays" -ge 1 ] || displays=1
  printf '%s\n' "$displays"
}

# window_queue PRESET [CTEST_FILTER...]: the numbers of the tests labelled window (and chosen by the
# filters), longest first, one a line. A test's time is the longest that a display took for it
# when last run there (each display keeps its own times: window_test_dir), else the time of its last
# run in the suite, on SDL's dummy driver, else its COST property (a fresh build), else a second.
window_queue() {
  local preset=$1
  shift
  local testing=build/$preset/Testing costs
  costs=$(mktemp)
  # A line of a cost file is a test name (which may hold spaces: "Case/Test.Name/Param  #
  # GetParam() = Param"), its run count and its time; the failed tests follow a line "---".
  local file
  for file in "$testing"/window-*/Testing/Temporary/CTestCostData.txt; do
    [ -f "$file" ] && awk '$0 == "---" {exit} NF >= 3 {t = $NF; sub(/ +[^ ]+ +[^ ]+$/, ""); print 1, t, $0}' "$file"
  done >>"$costs"
  file=$testing/Temporary/CTestCostData.txt
  [ -f "$file" ] && awk '$0 == "---" {exit} NF >= 3 {t = $NF; sub(/ +[^ ]+ +[^ ]+$/, ""); print 2, t, $0}' "$file" >>"$costs"
  ctest --preset "$preset" -N -L window "$@" --show-only=json-v1 |
    jq -r '.tests[] | "3 \([.properties[]? | select(.name == "COST") | .value][0] // 0) \(.name)"' >>"$costs"
  ctest --preset "$preset" -N -L window "$@" | sed -nE 's/^ *Test +#([0-9]+): (.*)$/\1 \2/p' |
    awk -v costs="$costs" '
      BEGIN {
        # The first kind of time found for a test counts (1 before 2 before 3), the longest of it.
        while ((getline line < costs) > 0) {
          split(line, f, " ")
          name = line
          sub(/^[^ ]+ [^ ]+ /, "", name)
          kind = f[1] + 0
          t = f[2] + 0
          if (kind == 3 && t <= 0) continue
          if (!(name in best) || kind < best[name] || (kind == best[name] && t > cost[name])) {
            best[name] = kind
            cost[name] = t
          }
        }
      }
      {
        name = $0
        sub(/^[^ ]+ /, "", name)
        printf "%.3f %s\n", (name in cost) ? cost[name] : 1, $1
      }' | sort -k1,1 -g -r -s | awk '{print $2}'
  rm -f "$costs"
}

# window_test_dir PRESET DISPLAY: a test directory of the display's own that holds the build's
# tests (ctest --test-dir), so that its ctest runs keep their times apart from the suite's and
# the other displays' (ctest rewrites its one file of times after every run).
window_test_dir() {
  local dir=build/$1/Testing/window-$2
  mkdir -p "$dir"
  printf 'subdirs([==[%s]==])\n' "$PWD/build/$1" >"$dir/CTestTestfile.cmake"
  printf '%s\n' "$dir"
}

# window_worker DIR TESTDIR: on the display it runs under, takes the next test of DIR/queue (shared
# with the other displays' workers) and runs it, until none is left; keeps each test's output in
# DIR/output-N and its status in DIR/status-N.
window_worker() {
  local dir=$1 testdir=$2 lock taken number
  while :; do
    exec {lock}>>"$dir/lock"
    flock "$lock"
    taken=$(cat "$dir/taken")
    echo $((taken + 1)) >"$dir/taken"
    flock -u "$lock"
    exec {lock}>&-
    number=$(sed -n "$((taken + 1))p" "$dir/queue")
    [ -n "$number" ] || return 0
    ctest --test-dir "$testdir" -I "0,0,0,$number" --output-on-failure >"$dir/output-$number" 2>&1
    echo $? >"$dir/status-$number"
  done
}

# run_window_tests PRESET [CTEST_FILTER...]: runs the tests labelled window (and chosen by the
# filters, e.g. -R REGEX) in real X11 windows on several virtual displays (Xvfb) at once. The tests
# of one display run one at a time: they move the display's one pointer, and a window may lie over
# another's. Each display takes the next test of one queue, longest first, whenever its last one
# ends, so that a test that takes longer than it did before holds back only its own display. A
# line a minute says how many tests are done; at the end, the output of every test that failed
# and of every test that skipped itself, and a line for each display; the step fails when a test
# failed.
run_window_tests() {
  local preset=$1
  shift
  local count display displays dir status=0 number started finished failed
  count=$(ctest --preset "$preset" -N -L window "$@" | awk '/^Total Tests:/ {print $3}')
  if [ "${count:-0}" -eq 0 ]; then
    note "no test is labelled window: skipped"
    return 0
  fi
  displays=$(window_displays)
  [ "$displays" -le "$count" ] || displays=$count
  dir=$(mktemp -d)
  # ctest -I takes a start, an end and a stride, then single test numbers ("0,0,0,n"): a number of
  # the whole list (with -L or -R it would count the chosen tests only).
  window_queue "$preset" "$@" >"$dir/queue"
  echo 0 >"$dir/taken"
  started=$SECONDS
  for ((display = 0; display < displays; display++)); do
    ( SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash -c '. scripts/lib/common.sh && window_worker "$0" "$1"' "$dir" "$(window_test_dir "$preset" "$display")" \
        >"$dir/display-$display" 2>&1
      echo "$((SECONDS - started))" >"$dir/ended-$display" ) &
  done
  # A line a minute while the displays run: how many of the tests are done.
  local next=$((SECONDS + 60))
  while [ -n "$(jobs -pr)" ]; do
    sleep 2
    if [ "$SECONDS" -ge "$next" ]; then
      finished=$(find "$dir" -name 'status-*' | wc -l)
      progress "$finished of $count window tests done"
      next=$((SECONDS + 60))
    fi
  done
  wait
  while read -r number; do
    if [ "$(cat "$dir/status-$number" 2>/dev/null)" != 0 ]; then
      grep -E -v '^ +Start |^Test project ' "$dir/output-$number" 2>/dev/null || note "test #$number did not run"
      status=1
    elif grep -q '\*\*\*Skipped' "$dir/output-$number"; then
      grep -E '\*\*\*Skipped' "$dir/output-$number"
    fi
  done <"$dir/queue"
  for ((display = 0; display < displays; display++)); do
    [ -s "$dir/display-$display" ] && cat "$dir/display-$display"   # xvfb-run's own complaints
    note "display $((display + 1)) of $displays: done after $(cat "$dir/ended-$display" 2>/dev/null || echo '?') s"
  done
  finished=$(find "$dir" -name 'status-*' | wc -l)
  failed=$(grep -L '^0$' "$dir"/status-* 2>/dev/null | wc -l)
  note "$finished of $count window tests run, $failed failed"
  [ "$finished" -eq "$count" ] || status=1
  rm -rf "$dir"
  return "$status"
}

# lane_done NAME ok|failed: says to the other lanes of run_lanes that NAME is done (lane_wait).
lane_done() { printf '%s\n' "$2" >"$DROVN_LANES/$1"; }

# lane_wait NAME: waits until another lane says NAME is done; fails when it failed.
lane_wait() {
  while [ ! -s "$DROVN_LANES/$1" ]; do sleep 2; done
  [ "$(cat "$DROVN_LANES/$1")" = ok ]
}

# run_lanes NAME:FUNCTION...: runs the functions at once, each in a shell of its own (a lane),
# printing each line of a lane's output as it comes, after the lane's name. DROVN_LANES names a
# directory the lanes share (lane_done, lane_wait); the span of each lane goes to the run's times
# (timed); a lane that ends leaves DROVN_LANES/ended-NAME. Every lane runs to its end; fails when any failed. Lanes left running when the script
# is stopped are stopped.
run_lanes() {
  local spec i status=0 failed="" width=0
  local -a names=() functions=() pids=()
  for spec; do
    names+=("${spec%%:*}")
    functions+=("${spec#*:}")
    [ "${#names[-1]}" -le "$width" ] || width=${#names[-1]}
  done
  export DROVN_LANES=${DROVN_LANES:-$(mktemp -d)}
  trap 'kill $(jobs -p) 2>/dev/null' EXIT
  for i in "${!names[@]}"; do
    (
      set +e
      label=$(printf "%-${width}s |" "${names[i]}")
      ( set -e; export DROVN_LANE=${names[i]}; timed "the whole lane" "${functions[i]}" ) 2>&1 |
        while IFS= read -r line || [ -n "$line" ]; do printf '%s %s\n' "$label" "$line"; done
      status=${PIPESTATUS[0]}
      : >"$DROVN_LANES/ended-${names[i]}"
      exit "$status"
    ) &
    pids[i]=$!
  done
  for i in "${!names[@]}"; do
    wait "${pids[i]}" || { status=1; failed+="${failed:+, }${names[i]}"; }
  done
  trap - EXIT
  [ "$status" -eq 0 ] || step "failed: $failed (the lines of those lanes above)"
  return "$status"
}

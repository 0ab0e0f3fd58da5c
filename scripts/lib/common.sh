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
# progress_every: the seconds between two progress calls: a minute, or five seconds in a lane,
# whose file is read once a minute.
progress_every() { if [ -n "${DROVN_PROGRESS:-}" ]; then echo 5; else echo 60; fi; }
# progress TEXT: how far a long step has come, said at most once a minute by its caller. Inside a
# lane of run_lanes (DROVN_PROGRESS names the lane's file) it is kept in that file instead, with
# the lane's current part (DROVN_PART), for the lanes' common line a minute.
progress() {
  if [ -n "${DROVN_PROGRESS:-}" ]; then
    printf '%s\n' "${DROVN_PART:+$DROVN_PART: }$*" >"$DROVN_PROGRESS"
  else
    note "[$(date +%H:%M:%S)] $*"
  fi
}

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

# train_release: the training of the optimised g++ build (the release preset), which lays out and
# inlines its code by how often each branch and call ran here: builds drovn-replay counting where
# its code runs (the release-train preset), and plays with it bot battles on seeds of their own
# (none of those the scripts, the tests or the benchmarks play) and replays one of their logs. The
# counts go to build/release-train/profile, anew on every call; the release build is configured
# after them. The battles are the same on every run, and so are the counts.
train_release() {
  configure release-train
  build release-train drovn-replay
  local tool=$PWD/build/release-train/bin/drovn-replay
  local profile=build/release-train/profile work battle seed bot_seed
  rm -rf "$profile"
  work=$(mktemp -d)
  for battle in "101 11" "202 12" "303 13" "404 14" "505 15" "606 16"; do
    read -r seed bot_seed <<<"$battle"
    (cd "$work" && "$tool" bots --seed "$seed" --bot-seed "$bot_seed" --log "battle-$seed.json" >/dev/null)
  done
  (cd "$work" && "$tool" check battle-101.json >/dev/null)
  rm -rf "$work"
}

# build PRESET [TARGET...]: builds the targets (all without any), printing the compiler messages
# and, at most once a minute, how far the build has come (build steps done of how many), rather
# than a line per file; a build with nothing to do prints nothing.
build() {
  local preset=$1
  shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  NINJA_STATUS='[ninja %f/%t] ' cmake --build --preset "$preset" -j "$jobs" "${targets[@]}" | filter_progress build
  return "${PIPESTATUS[0]}"
}

# filter_progress build|tests: filters a build's output (ninja's status lines, prefixed by
# "[ninja DONE/TOTAL] ", and its "no work to do") or ctest's (run_tests), passing every other line
# and keeping count of the steps or tests done, and says how far it has come once a minute. It waits
# for lines at most a few seconds at a time, so that a long compile, link or test still gets its
# line every minute.
filter_progress() {
  local kind=$1 line partial="" done_count=0 total=0
  local next=$((SECONDS + $(progress_every)))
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
      next=$((SECONDS + $(progress_every)))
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

# window_displays: how many virtual displays the window tests spread over: one for every two compile
# jobs (a test and its X server take about a core each), at most four, since the longest window
# test (a trainer battle drawn to its end) takes about a quarter of all of them together.
# DROVN_WINDOW_DISPLAYS sets it.
window_displays() {
  local displays=${DROVN_WINDOW_DISPLAYS:-$(( jobs / 2 > 4 ? 4 : jobs / 2 ))}
  [ "$displays" -ge 1 ] || displays=1
  printf '%s\n' "$displays"
}

# window_queue PRESET [CTEST_FILTER...]: the numbers of the tests labelled window (and chosen by the
# filters), longest first by the times ctest kept of their last runs (a test without one counts a
# second), one a line.
window_queue() {
  local preset=$1
  shift
  local costs=build/$preset/Testing/Temporary/CTestCostData.txt
  ctest --preset "$preset" -N -L window "$@" | sed -nE 's/^ *Test +#([0-9]+): (.*)$/\1 \2/p' |
    awk -v costs="$costs" '
      # A line of the cost file is a test name (which may hold spaces: "Case/Test.Name/Param  #
      # GetParam() = Param"), its run count and its time.
      BEGIN {
        while ((getline line < costs) > 0) {
          if (line == "---") break
          fields = split(line, f, " ")
          if (fields < 3) continue
          name = line
          sub(/ +[^ ]+ +[^ ]+$/, "", name)
          cost[name] = f[fields] + 0
        }
      }
      {
        name = $0
        sub(/^[^ ]+ /, "", name)
        printf "%.3f %s\n", (name in cost) ? cost[name] : 1, $1
      }' | sort -k1,1 -g -r -s | awk '{print $2}'
}

# window_worker DIR PRESET: on the display it runs under, takes the next test of DIR/queue (shared
# with the other displays' workers) and runs it, until none is left; keeps each test's output in
# DIR/output-N and its status in DIR/status-N.
window_worker() {
  local dir=$1 preset=$2 lock taken number
  while :; do
    exec {lock}>>"$dir/lock"
    flock "$lock"
    taken=$(cat "$dir/taken")
    echo $((taken + 1)) >"$dir/taken"
    flock -u "$lock"
    exec {lock}>&-
    number=$(sed -n "$((taken + 1))p" "$dir/queue")
    [ -n "$number" ] || return 0
    ctest --preset "$preset" -I "0,0,0,$number" --output-on-failure >"$dir/output-$number" 2>&1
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
        bash -c '. scripts/lib/common.sh && window_worker "$0" "$1"' "$dir" "$preset" >"$dir/display-$display" 2>&1
      echo "$((SECONDS - started))" >"$dir/ended-$display" ) &
  done
  # A line a minute while the displays run: how many of the tests are done.
  local next=$((SECONDS + $(progress_every))) finished
  while [ -n "$(jobs -pr)" ]; do
    sleep 2
    if [ "$SECONDS" -ge "$next" ]; then
      finished=$(find "$dir" -name 'status-*' | wc -l)
      progress "$finished of $count window tests done"
      next=$((SECONDS + $(progress_every)))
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

# run_lanes FUNCTION...: runs the functions at once, each in a shell of its own (a lane) with its
# output kept, and shows each lane's output whole as soon as it ends, so that the lanes' lines never
# mix. Once a minute one line says how far every running lane has come (see progress). Every lane
# runs to its end; fails when any failed. Lanes left running when the script is stopped are stopped.
run_lanes() {
  local dir i status=0 remaining=$# next line failed=""
  local -a lanes=("$@") pids=() ended=()
  dir=$(mktemp -d)
  trap 'kill $(jobs -p) 2>/dev/null; rm -rf "'"$dir"'"' EXIT
  for i in "${!lanes[@]}"; do
    ( DROVN_PROGRESS=$dir/progress-$i "${lanes[$i]}" ) >"$dir/output-$i" 2>&1 &
    pids[i]=$!
  done
  next=$((SECONDS + 60))
  while [ "$remaining" -gt 0 ]; do
    sleep 1
    for i in "${!lanes[@]}"; do
      [ -z "${ended[i]:-}" ] && ! kill -0 "${pids[i]}" 2>/dev/null || continue
      wait "${pids[i]}" || { status=1; failed+="${failed:+, }${lanes[i]//_/ }"; }
      ended[i]=1
      remaining=$((remaining - 1))
      cat "$dir/output-$i"
    done
    if [ "$remaining" -gt 0 ] && [ "$SECONDS" -ge "$next" ]; then
      line=""
      for i in "${!lanes[@]}"; do
        [ -z "${ended[i]:-}" ] && [ -s "$dir/progress-$i" ] && line+="${line:+; }$(cat "$dir/progress-$i")"
      done
      note "[$(date +%H:%M:%S)] ${line:-started}"
      next=$((SECONDS + 60))
    fi
  done
  trap - EXIT
  rm -rf "$dir"
  [ "$status" -eq 0 ] || step "failed: $failed (the output above)"
  return "$status"
}

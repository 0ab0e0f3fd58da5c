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

# window_displays: how many virtual displays the window tests spread over: one for every two compile
# jobs (a test and its X server take about a core each), at most four, since the longest window
# test (a trainer battle played in real time, about five minutes) is longer than a quarter of the
# others together. DROVN_WINDOW_DISPLAYS sets it.
window_displays() {
  local displays=${DROVN_WINDOW_DISPLAYS:-$(( jobs / 2 > 4 ? 4 : jobs / 2 ))}
  [ "$displays" -ge 1 ] || displays=1
  printf '%s\n' "$displays"
}

# deal_window_tests PRESET DISPLAYS DIR [CTEST_FILTER...]: writes DIR/tests-0 ... the lists of test
# numbers (in ctest -I's form) of the tests labelled window, dealt to the displays so that each
# display's time is about the same: the longest first, each to the display with the least time so
# far, by the times ctest kept of the last runs (a test without one counts a second).
deal_window_tests() {
  local preset=$1 displays=$2 dir=$3
  shift 3
  local costs=build/$preset/Testing/Temporary/CTestCostData.txt
  ctest --preset "$preset" -N -L window "$@" | sed -nE 's/^ *Test +#([0-9]+): (.*)$/\1 \2/p' |
    awk -v costs="$costs" -v displays="$displays" -v dir="$dir" '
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
        number[NR] = $1
        name = $0
        sub(/^[^ ]+ /, "", name)
        time[NR] = (name in cost) ? cost[name] : 1
      }
      END {
        for (d = 0; d < displays; d++) { load[d] = 0; list[d] = "0,0,0" }
        for (n = 1; n <= NR; n++) {
          best = 0
          for (i = 1; i <= NR; i++) if (!(i in taken) && (best == 0 || time[i] > time[best])) best = i
          taken[best] = 1
          least = 0
          for (d = 1; d < displays; d++) if (load[d] < load[least]) least = d
          load[least] += time[best]
          list[least] = list[least] "," number[best]
        }
        for (d = 0; d < displays; d++) print list[d] > (dir "/tests-" d)
      }'
}

# run_window_tests PRESET [CTEST_FILTER...]: runs the tests labelled window (and chosen by the
# filters, e.g. -R REGEX) in real X11 windows on several virtual displays (Xvfb) at once. The tests
# of one display run one at a time: they move the display's one pointer, and a window may lie over
# another's. Each display's output is shown, filtered as run_tests does, once all are done (and a
# line a minute says how many tests are done meanwhile); the step fails when a test of any display
# fails.
run_window_tests() {
  local preset=$1
  shift
  local count display displays dir status=0
  count=$(ctest --preset "$preset" -N -L window "$@" | awk '/^Total Tests:/ {print $3}')
  if [ "${count:-0}" -eq 0 ]; then
    note "no test is labelled window: skipped"
    return 0
  fi
  displays=$(window_displays)
  [ "$displays" -le "$count" ] || displays=$count
  dir=$(mktemp -d)
  # ctest -I takes a start, an end and a stride, then single test numbers ("0,0,0,n,m,..."): the
  # numbers of the whole list (with -L or -R they would count the chosen tests only).
  deal_window_tests "$preset" "$displays" "$dir" "$@"
  for ((display = 0; display < displays; display++)); do
    ( SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --preset "$preset" -I "$dir/tests-$display" -j 1 --output-on-failure \
        >"$dir/output-$display" 2>&1
      echo $? >"$dir/status-$display" ) &
  done
  # A line a minute while the displays run: how many of the tests are done.
  local next=$((SECONDS + 60)) finished
  while [ -n "$(jobs -pr)" ]; do
    sleep 2
    if [ "$SECONDS" -ge "$next" ]; then
      finished=$(cat "$dir"/output-* 2>/dev/null | grep -cE '^ *[0-9]+/[0-9]+ Test +#' || true)
      note "[$(date +%H:%M:%S)] $finished of $count window tests done"
      next=$((SECONDS + 60))
    fi
  done
  wait
  for ((display = 0; display < displays; display++)); do
    note "display $((display + 1)) of $displays:"
    grep -E -v '^ +Start |Passed +[0-9.]+ sec$' "$dir/output-$display" || true
    [ "$(cat "$dir/status-$display" 2>/dev/null)" = 0 ] || status=1
  done
  rm -rf "$dir"
  return "$status"
}

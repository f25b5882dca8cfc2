# What the end-to-end scripts share: sourced by tests/e2e/run and tests/e2e/chooser after they
# have set exe (the program) and probe_exe (e2e_probe.exe), and defined show_state, which prints
# the program's state when a step fails. Inside tools/wine-session: DISPLAY, the prefix and the
# virtual desktop come from there.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
arch=$(basename "$(dirname "$(dirname "$exe")")")
shot=$root/build/e2e-failure-$arch${shot_suffix:-}.png
# shellcheck source=../../tools/xdrive.sh
source "$root/tools/xdrive.sh"

if [[ -z ${DISPLAY:-} || -z ${WINEPREFIX:-} ]]; then
    echo "e2e: run me inside tools/wine-session" >&2
    exit 2
fi
for tool in xdotool import wine python3; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (make setup)" >&2; exit 2; }
done
[[ -f $exe ]] || { echo "e2e: no program at $exe" >&2; exit 2; }
[[ -f $probe_exe ]] || { echo "e2e: no probe at $probe_exe" >&2; exit 2; }

app_pid=
probe_err=$(mktemp)
app_out=$(mktemp)
cleanup() {
    xdotool mouseup 1 >/dev/null 2>&1
    rm -f "$probe_err" "$app_out"
    if [[ -n $app_pid ]] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null
        for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$app_pid" 2>/dev/null
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

say() { printf 'e2e[%s]: %s\n' "$arch" "$*"; }

fail() {
    say "FAIL: $*"
    say "program state:"
    show_state 2>&1 | sed 's/^/    /'
    mkdir -p "$(dirname "$shot")"
    if import -window root "$shot" 2>/dev/null; then
        say "screenshot: $shot"
    fi
    exit 1
}

# The probe's output never holds Wine's own chatter: stderr goes to a file read on failure.
probe() { wine "$probe_exe" "$@" </dev/null 2>"$probe_err" | tr -d '\r'; }

window_gone() { ! probe exists; }

# Starts the program and waits for its dialog (the probe's E2E_PROBE_TITLE, "Marlowick" if unset).
start_program() {
    # Its output must not reach CTest's pipe: Wine's helpers would hold it open. The standard
    # output goes to a file, read with program_output once the program has ended.
    wine "$exe" </dev/null >"$app_out" 2>/dev/null &
    app_pid=$!
    say "started $exe (pid $app_pid)"
    wait_for 30 probe exists || fail "no window \"${E2E_PROBE_TITLE:-Marlowick}\" after 30 s"
    wait_for 10 find_desktop || fail "no X window \"... - Wine desktop\" on $DISPLAY"
}

# What the last program started wrote to its standard output, its lines without the CR.
program_output() { tr -d '\r' <"$app_out"; }

# Whether a drop marker stands near screen row y of a list whose client area starts at screen
# column x and is w wide: one of the rows y-1..y+2 (or of the $4 rows from y-1) is black almost
# from edge to edge (no item text comes near that).
marker_at() {
    local x=$1 w=$2 y=$3 rows=${4:-4} width=$(($2 - 2))
    import -window root -crop "${width}x${rows}+$((desk_x + x + 1))+$((desk_y + y - 1))" +repage \
        -depth 8 txt:- 2>/dev/null |
        awk -v need=$((width * 9 / 10)) '
            /^[0-9]+,[0-9]+:/ { split($1, xy, /[,:]/); if ($3 == "#000000") ++black[xy[2]] }
            END { for (r in black) if (black[r] >= need) exit 0; exit 1 }'
}

# A click on the caption's close box (from the probe's geometry) ends the program: step $1.
close_with_close_box() {
    local step=$1 out close_x close_y hit
    out=$(probe geometry) || fail "geometry: $(cat "$probe_err")"
    read -r close_x close_y <<<"$(value close_box <<<"$out")"
    hit=$(probe hit "$close_x" "$close_y" | value hit)
    [[ $hit -eq 20 ]] ||
        fail "step $step: $close_x,$close_y is not on the close box (hit test $hit, HTCLOSE is 20)"
    glide "$close_x" "$close_y" 6
    sleep 0.1
    xdotool click 1
    wait_for 15 window_gone || fail "step $step: the dialog is still open after a click on its close box"
    for _ in $(seq 150); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app_pid" 2>/dev/null && fail "step $step: the window went but the program is still running"
    wait "$app_pid" 2>/dev/null
    app_pid=
    say "$step. ok: the close box closed the dialog and the program ended"
}

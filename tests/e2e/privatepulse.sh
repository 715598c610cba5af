# Sourced by the scripts that play into a sound server of their own. The caller sets
#   work=$(mktemp -d /tmp/…)   a short path: the server's socket lies inside it
# and then:
#   start_private_pulse <sink name> [null-sink options…]
#       starts a private PulseAudio with one null sink (state inside $work), exports HOME,
#       XDG_RUNTIME_DIR and PULSE_SERVER for it; returns when it answers, 1 if it never does.
#       norewinds=1: without it the first stream of a process starts about 1.5 s late.
#   busy_both_cores      starts two busy loops
#   stop_private_pulse   stops the loops and the server and removes $work (for trap … EXIT)
#   need_tools <command…> fails the script at once when one of them is missing
pulse='' busy=()

need_tools() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (run scripts/install-deps)"; exit 1; }
    done
}

stop_pid() {
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

start_private_pulse() {
    local sink=$1
    shift
    export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/native"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/native" \
        -L "module-null-sink sink_name=$sink norewinds=1 $*" >"$work/pulse.log" 2>&1 &
    pulse=$!
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && return 0; sleep 0.05; done
    return 1
}

busy_both_cores() {
    for _ in 1 2; do
        sh -c 'while :; do :; done' &
        busy+=($!)
    done
}

stop_private_pulse() {
    for pid in "${busy[@]}"; do stop_pid "$pid"; done
    stop_pid "$pulse"
    rm -rf "$work"
}

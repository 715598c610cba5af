# Sourced by the scripts that play into a sound server of their own:
#   start_private_pulse <folder> <sink name> [null-sink options…]
# starts a private PulseAudio with one null sink (its socket and state inside <folder>, which
# must be a short path), exports HOME, XDG_RUNTIME_DIR and PULSE_SERVER for it, sets $pulse to
# its process id (the caller stops it) and returns when the server answers, 1 if it never does.
# norewinds=1: without it the first stream of a process starts about 1.5 s late.
start_private_pulse() {
    local folder=$1 sink=$2
    shift 2
    export HOME="$folder/home" XDG_RUNTIME_DIR="$folder/run"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/native"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/native" \
        -L "module-null-sink sink_name=$sink norewinds=1 $*" >"$folder/pulse.log" 2>&1 &
    pulse=$!
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && return 0; sleep 0.05; done
    return 1
}

# Sourced by the scripts: install_missing PACKAGE... installs, with apt-get, the Debian
# packages of the list that are not installed yet (as root, or through sudo). While another
# installer holds the package manager's lock (common on a freshly booted machine, where the
# system updates itself), it waits for it, up to ten minutes.
install_missing() {
    local missing=() p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt_get_waiting update -q
    apt_get_waiting install -y -q --no-install-recommends "${missing[@]}"
}

# apt_get_waiting ARGUMENTS...: apt-get as root, waiting up to ten minutes for the locks of
# the package lists and of dpkg when another installer holds them.
apt_get_waiting() {
    local deadline=$((SECONDS + 600)) log status
    log=$(mktemp)
    while true; do
        set +e
        as_root apt-get -o DPkg::Lock::Timeout=600 "$@" 2>&1 | tee "$log"
        status=${PIPESTATUS[0]}
        set -e
        if [ "$status" -eq 0 ]; then
            rm -f "$log"
            return 0
        fi
        if grep -qi 'could not get lock\|unable to lock' "$log" && [ "$SECONDS" -lt "$deadline" ]; then
            echo "Another installer is running; waiting for it to finish..." >&2
            sleep 10
            continue
        fi
        rm -f "$log"
        return "$status"
    done
}

# as_root COMMAND...: runs the command as root (directly, or through sudo).
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

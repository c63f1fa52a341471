#!/usr/bin/env bash
# Our sprite benchmark interleaved with the peers of shared/peers (see its README for
# the protocol). Builds the peers into the build tree (the shared folder stays
# untouched), starts Xvfb for the GLX peers when they are asked for, runs the driver.
#   bench/render/run_peers.sh                                      every peer (~1 h)
#   REPS=1 PEERS=ref_gles2,sdl_geometry,vorelund bench/render/run_peers.sh   quick look
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
# The shared folder sits beside the project's checkout.
PEERS_SRC="${PEERS_SRC:-$ROOT/../shared/peers}"
BUILD="${BUILD:-$ROOT/build/bench-render}"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORELUND_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j 8 --target vorelund_bunnymark
mkdir -p "$BUILD/peers"
cp -r "$PEERS_SRC/src" "$PEERS_SRC/Makefile" "$BUILD/peers/"
chmod -R u+w "$BUILD/peers"
make -C "$BUILD/peers" -k -j4 >/dev/null || echo "some peers did not build; they will be skipped" >&2

export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
unset GALLIUM_DRIVER MESA_LOADER_DRIVER_OVERRIDE LIBGL_ALWAYS_SOFTWARE || true
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp}"
export BIN="$BUILD/peers/bin" VORELUND_BUNNYMARK="$BUILD/bench/render/vorelund_bunnymark"
export OUT="${OUT:-$BUILD/peer-results}"

# SFML and Allegro need an X display; EGL peers (ours, ref_gles2, SDL) do not.
XVFB_PID=""
if [ -z "${PEERS:-}" ] || [[ "$PEERS" == *sfml* || "$PEERS" == *allegro* ]]; then
  export DISPLAY="${DISPLAY:-:98}"
  if [ ! -e "/tmp/.X11-unix/X${DISPLAY#:}" ]; then
    Xvfb "$DISPLAY" -screen 0 480x720x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done
  fi
fi
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); LP_NUM_THREADS=$LP_NUM_THREADS"
python3 "$HERE/driver.py"

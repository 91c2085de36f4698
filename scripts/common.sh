# Shared steps of the start and test commands. Source it; do not run it.

LEDRIMO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages the build and the tests need.
LEDRIMO_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev nlohmann-json3-dev
  emscripten
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev libbrotli-dev libsqlite3-dev
  xdg-utils locales tzdata
  python3 python3-fonttools python3-pil ruby-prawn
  fonts-liberation fonts-noto-core fonts-dejavu-core
)

# Further packages the tests need: the C++ layout check, a virtual display,
# WebDriver, a private CUPS with the PDF printer, and PDF readers.
LEDRIMO_TEST_PACKAGES=(
  clang-format
  xvfb xauth dbus dbus-x11 webkit2gtk-driver
  cups cups-client cups-bsd printer-driver-cups-pdf
  poppler-utils qpdf chromium libharfbuzz-bin
)

log() { printf '\n==> %s\n' "$*"; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages that are missing (and Node.js when there is none).
install_packages() {
  local wanted=("${LEDRIMO_PACKAGES[@]}" "$@")
  command -v node >/dev/null 2>&1 || wanted+=(nodejs)
  command -v npm >/dev/null 2>&1 || wanted+=(npm)
  local missing=()
  for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    log "Installing Debian packages: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Installs a folder's npm packages when its lock file changed.
install_npm_packages() {
  local dir="$1"
  if [ ! -f "$dir/node_modules/.package-lock.json" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    log "Installing npm packages in ${dir#"$LEDRIMO_ROOT"/}"
    (cd "$dir" && npm ci --no-audit --no-fund)
  fi
}

# Builds every native program, or only the targets named.
build_native() {
  if [ $# -eq 0 ]; then
    log "Building the native core, desktop host, tests and ledrimo-cli"
  else
    log "Building natively: $*"
  fi
  cmake -S "$LEDRIMO_ROOT" -B "$LEDRIMO_ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  if [ $# -eq 0 ]; then
    cmake --build "$LEDRIMO_ROOT/build"
  else
    cmake --build "$LEDRIMO_ROOT/build" --target "$@"
  fi
}

build_wasm() {
  log "Building the core to WebAssembly"
  # Debian's emscripten finds its JavaScript optimiser's modules here.
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S "$LEDRIMO_ROOT" -B "$LEDRIMO_ROOT/build/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$LEDRIMO_ROOT/build/wasm"
}

build_ui() {
  install_npm_packages "$LEDRIMO_ROOT/ui"
  log "Building the interface"
  (cd "$LEDRIMO_ROOT/ui" && npm run --silent build)
}

# The host embeds the built interface, so the interface is built first.
build_all() {
  install_packages "$@"
  build_wasm
  build_ui
  build_native
}

# Installs the Debian packages a command needs, where they are missing, and configures and
# builds the build folder. Sourced by ./run and ./test, which say what they need:
#   install_missing PACKAGE...   apt-get install of those not yet installed
#   install_npm_packages         the npm packages of the page's build (terser) and of the browser
#                                tests, as package-lock.json pins them
#   configure_build              cmake, with what is installed now
#   build TARGET...              cmake --build of those targets (none: everything)

# The intro in a window and intro-run: the compiler and the libraries those two link.
window_packages=(g++ cmake make pkg-config libsdl2-dev libx11-dev libpng-dev libgif-dev
                 libunicorn-dev zlib1g-dev
                 # Videos: FFmpeg's libraries (Debian's libavcodec brings x264 and libvpx).
                 libavformat-dev libavcodec-dev libswscale-dev libavutil-dev)
# INTRO.COM in DOSBox.
dos_packages=(dosbox)
# The web page: emscripten builds it and node (emscripten's own) runs its tools and the
# static server. Where a node of another origin is already installed, its npm comes with it.
# zopfli packs the self-contained page a little smaller (zlib does it without).
web_packages=(emscripten zopfli)
command -v node >/dev/null || web_packages+=(nodejs npm)
# The tests and benchmarks: GoogleTest and Google Benchmark, a display of their own for the
# window's tests, DOSBox for its smoke test, and Chromium for the browser tests.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth "${dos_packages[@]}"
               "${web_packages[@]}" chromium)
command -v npm >/dev/null || test_packages+=(npm)

install_missing() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing ${missing[*]}"
  local as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

install_npm_packages() {
  if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    echo "Installing the npm packages of the web page's build and tests"
    npm ci --no-audit --no-fund --loglevel=error >/dev/null
  fi
}

build_dir=${BUILD_DIR:-build}

configure_build() {
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
}

build() {
  local targets=()
  [ $# -eq 0 ] || targets=(--target "$@")
  cmake --build "$build_dir" -j "$(nproc)" "${targets[@]}"
}

# project_version, usage_error and answer_options.
source scripts/tool_answers.sh

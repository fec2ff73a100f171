# Installs the Debian packages the build, the tests and the intro need, where they are
# missing, and configures the build folder. Sourced by ./run and ./test.

packages=(g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libpng-dev libgif-dev
          libsdl2-dev libunicorn-dev dosbox xvfb xauth)
# Videos: FFmpeg's libraries (Debian's libavcodec brings the x264 and libvpx encoders).
packages+=(libavformat-dev libavcodec-dev libswscale-dev libavutil-dev)
packages+=(zlib1g-dev)
# The web page: emscripten builds it, Chromium runs its tests, node (emscripten's own) runs
# its tools; npm installs the browser tests' packages. Where a node of another origin is
# already installed, its npm comes with it.
packages+=(emscripten chromium)
command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The browser tests' npm packages, as package-lock.json pins them.
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  echo "Installing the browser tests' npm packages"
  npm ci --no-audit --no-fund --loglevel=error >/dev/null
fi

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

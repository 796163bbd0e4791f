# The Debian packages each command needs; read by setup.sh and by the set-up check.

# Building and playing the game (./run.sh): the compiler and build tools, libpng, OpenGL through
# libepoxy and EGL (with Mesa's drivers to draw), libwebp for the run's animation, and Qt for the window.
game_packages=(
  cmake ninja-build g++ pkg-config
  libpng-dev zlib1g-dev libepoxy-dev libegl-dev libgl-dev libgl1-mesa-dri libwebp-dev
  qt6-base-dev libqt6opengl6-dev libxkbcommon-dev
)

# What the tests add (./test.sh installs both lists): GoogleTest and Google Benchmark, a virtual
# display for the window tests, clang and its sanitizer and fuzzer runtimes, GCC's ThreadSanitizer
# runtime (g++ brings it through libgcc-12-dev; named here since the tests, not the game, use it),
# the benchmark peers, the packaging tools, and Python with what the bindings' tests use.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  clang libclang-rt-14-dev
  libtsan2
  libbox2d-dev libchipmunk-dev
  dpkg-dev file desktop-file-utils shared-mime-info
  python3 python3-setuptools python3-wheel python3-build python3-venv python3-matplotlib python3-mypy
)

# packages_for COMMAND: sets `packages` to what COMMAND (game or test) needs.
packages_for() {
  case $1 in
    game) packages=("${game_packages[@]}") ;;
    test) packages=("${game_packages[@]}" "${test_packages[@]}") ;;
    *) echo "unknown command '$1': expected game or test" >&2; return 1 ;;
  esac
}

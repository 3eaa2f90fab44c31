# Shared by the scripts: installs the Debian packages a step needs when run as root, or names
# them and stops otherwise.

missing_packages() {
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            printf '%s\n' "$pkg"
        fi
    done
}

require_packages() {
    local missing
    missing=$(missing_packages "$@")
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages (run as root to install them, or: sudo apt-get install $(echo $missing)):" >&2
        echo "$missing" | sed 's/^/  /' >&2
        exit 1
    fi
    if echo "$missing" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
        dpkg --add-architecture i386
    fi
    echo "Installing: $(echo $missing)" >&2
    export DEBIAN_FRONTEND=noninteractive
    # Another program (an unattended upgrade, a second script) may hold the package manager's
    # lock: wait for it, up to ten minutes, rather than fail.
    local wait_for_lock=(-o DPkg::Lock::Timeout=600)
    apt-get "${wait_for_lock[@]}" update -q >&2
    # shellcheck disable=SC2086
    apt-get "${wait_for_lock[@]}" install -y -q --no-install-recommends $missing >&2
}

# What the native build, the host command and the benchmarks need; pci.ids names the display
# adapters a detection finds; Vulkan's headers and loader, Mesa's Vulkan driver on the processor
# and vulkan-tools (whose listing the Vulkan test compares with); clang's fuzzer runtime and
# valgrind check the inputs and memory; glslang-tools compiles the benchmark's shaders to SPIR-V.
LINUX_PACKAGES="cmake ninja-build g++ libsqlite3-dev libcli11-dev nlohmann-json3-dev libtomlplusplus-dev libgtest-dev libbenchmark-dev glslang-tools
    libmimalloc-dev libjemalloc-dev python3 pkgconf pci.ids libvulkan-dev libvulkan1 mesa-vulkan-drivers
    vulkan-tools clang libclang-rt-14-dev valgrind"
# The cross builds, 64-bit Wine, a display for Wine's Direct3D 9, and the host's Vulkan loader
# and driver, which Wine's vulkan-1.dll passes on (the cross build takes Vulkan's headers too,
# and its shaders are compiled on this host by glslang-tools).
WINDOWS_PACKAGES="glslang-tools g++-mingw-w64-i686-posix mingw-w64-i686-dev g++-mingw-w64-x86-64-posix
    mingw-w64-x86-64-dev libtomlplusplus-dev wine wine64 xvfb xauth libgl1-mesa-dri libgl1 libglx-mesa0
    libvulkan-dev libvulkan1 mesa-vulkan-drivers"
# The release packages and their checks: dpkg-shlibdeps computes their dependencies, lintian
# checks them, file and binutils find and split the debug information, man-db reads the manual
# page, unzip unpacks the Windows ZIPs.
PACKAGING_PACKAGES="dpkg-dev lintian file binutils man-db unzip"
# The 32-bit Linux build (linux-i386): GCC's 32-bit runtime, SQLite, and the Vulkan loader and
# Mesa's Vulkan driver for i386 (the Vulkan test compares with them); qemu-i386 runs its tests
# where the kernel does not execute 32-bit programs.
I386_PACKAGES="g++-multilib libsqlite3-dev:i386 libvulkan1:i386 mesa-vulkan-drivers:i386 qemu-user"
# 32-bit Wine and its Direct3D 9, for machines that execute 32-bit programs.
WINE32_PACKAGES="wine32:i386 libgl1-mesa-dri:i386 libgl1:i386 libglx-mesa0:i386"

# Whether this machine executes 32-bit x86 programs: some kernels refuse every one, and Wine's
# 32-bit loader with them. Asks the 32-bit C library's loader, installed first when we are root.
can_run_32bit() {
    local loader=/lib/i386-linux-gnu/ld-linux.so.2
    [ -x "$loader" ] || (require_packages libc6:i386) >/dev/null 2>&1
    "$loader" --version >/dev/null 2>&1
}

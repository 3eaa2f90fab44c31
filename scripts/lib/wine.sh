# Shared by the scripts: which Wine runs a Windows program, and in which private prefix.

# The pointer width of the PE program $1 (32 or 64), read from the COFF header's Machine field
# behind the "PE\0\0" signature at e_lfanew.
pe_bits() {
    local offset machine
    offset=$(( $(od -An -tu4 -j60 -N4 "$1") + 4 ))
    machine=$(od -An -tx2 -j"$offset" -N2 "$1" | tr -d ' ')
    if [ "$machine" = 8664 ]; then echo 64; else echo 32; fi
}

# Sets WINELOADER and WINESERVER (each called by its path: /usr/bin/wine takes the 32-bit
# loader whenever it is installed) and, unless the caller chose them, WINEPREFIX (one under
# build/ per pointer width), WINEDEBUG and WINEDLLOVERRIDES (no Mono or Gecko prompts in a
# fresh prefix) for programs of $1 bits.
wine_use() {
    local root
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    if [ "$1" = 64 ]; then
        export WINELOADER=/usr/lib/wine/wine64
        export WINEPREFIX="${WINEPREFIX:-$root/build/wineprefix64}"
        WINESERVER=/usr/lib/wine/wineserver64
    else
        export WINELOADER=/usr/lib/wine/wine
        export WINEPREFIX="${WINEPREFIX:-$root/build/wineprefix}"
        WINESERVER=/usr/lib/wine/wineserver32
    fi
    export WINEDEBUG="${WINEDEBUG:--all}"
    export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
}

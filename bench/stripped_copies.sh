# The benchmarks run each program from a stripped copy, so that what is timed and sized is
# code and data, not debug information. Sourced.

# Strips PROGRAM with STRIP into DIR and prints the copy's path.
stripped_copy() {  # STRIP PROGRAM DIR
    local copy="$3/$(basename "$2")"
    mkdir -p "$3"
    "$1" -o "$copy" "$2" || return
    printf '%s' "$copy"
}

# Other builds of the program given as --variant NAME=PROGRAM: strips each into a folder of
# its own under WORK (the variants share a file name) and appends NAME=COPY to the caller's
# array `measured`.
add_variant_copies() {  # WORK NAME=PROGRAM...
    local work=$1 variant name copy
    shift
    for variant in "$@"; do
        name=${variant%%=*}
        copy=$(stripped_copy strip "${variant#*=}" "$work/$name")
        measured+=("$name=$copy")
    done
}

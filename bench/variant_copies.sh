# Other builds of the program measured beside it, for the benchmarks' --variant NAME=PROGRAM.
# Sourced; add_variant_copies appends to the caller's array `measured`.

# Strips each PROGRAM into a folder of its own under WORK (the variants share a file name)
# and adds NAME=COPY to `measured`.
add_variant_copies() {  # WORK NAME=PROGRAM...
    local work=$1 variant name copy
    shift
    for variant in "$@"; do
        name=${variant%%=*}
        mkdir -p "$work/$name"
        copy="$work/$name/$(basename "${variant#*=}")"
        strip -o "$copy" "${variant#*=}"
        measured+=("$name=$copy")
    done
}

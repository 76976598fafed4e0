# bash completion for vantor(1). The candidates come from the program itself
# (`vantor __complete WORD...`), so they follow its commands, settings, clips and shelf.
_vantor()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local IFS=$'\n'
    local candidates
    candidates=$("${COMP_WORDS[0]}" __complete "${COMP_WORDS[@]:1:COMP_CWORD}" 2>/dev/null) || return
    if [[ $candidates == @files ]]; then
        compopt -o default
        COMPREPLY=()
        return
    fi
    # Each line is a candidate, a tab, and what it is (for shells that show it).
    local line names=()
    for line in $candidates; do
        names+=("${line%%$'\t'*}")
    done
    COMPREPLY=($(compgen -W "${names[*]}" -- "$cur"))
} && complete -F _vantor vantor

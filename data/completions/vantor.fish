# fish completion for vantor(1). The candidates come from the program itself
# (`vantor __complete WORD...`), so they follow its commands, settings, clips and shelf.
function __vantor_complete
    set -l words (commandline -opc) (commandline -ct)
    set -l candidates ($words[1] __complete $words[2..-1] 2>/dev/null)
    if test "$candidates" = @files
        __fish_complete_path (commandline -ct)
    else
        printf '%s\n' $candidates
    end
end

complete -c vantor -f -a '(__vantor_complete)'

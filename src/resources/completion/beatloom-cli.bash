# bash completion for beatloom-cli: its commands, each command's options, and the choices of
# the options that have them, after a blank or an "=". Files are completed everywhere else.

_beatloom_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  # bash splits "--option=value" into "--option", "=" and "value".
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  local commands='rhythm gate sequence convert info help'
  local general='-q --quiet -h --help -V --version'
  local shapes='constant increase-linear decrease-linear increase-exp decrease-exp sine cosine triangular'
  local -A options=(
    [rhythm]='--output --second --tempo-shape --min-tempo --max-tempo --tempo --repetitions --quit --pan
              --pan-samples --pan-seconds --amp-shape --amp-min --amp-max --play --dry-run --json --format
              --quality'
    [gate]='--threshold --envelope --reverse --stereo --play --dry-run --json --format --quality'
    [sequence]='--resample --dry-run --json --format --quality --bits --no-rf64 --rate'
    [convert]='--channels --dry-run --json --format --quality --bits --no-rf64 --rate'
    [info]='--json --peaks --field'
    [help]=''
  )
  local -A choices=(
    [--output]='mono stereo two-mono'
    [--tempo-shape]=$shapes
    [--amp-shape]=$shapes
    [--pan]='left-to-right right-to-left ping-pong-left ping-pong-right ping-pong-center scan-left scan-right
             scan-center'
    [--envelope]='square triangular sawtooth reverse-sawtooth sine'
    [--stereo]='independent-processed independent-integrator processed-integrator'
    [--channels]='both left right mix'
    [--field]='file format channels sample_rate frames duration peak read_as data_size_stated data_size_held
               data_sizes_agree'
    [--format]='wav flac aiff w64 rf64 caf au ogg opus mp3'
    [--bits]='16 24 32 float'
  )
  # Options whose value is a number: nothing to offer.
  local numbers=' --min-tempo --max-tempo --tempo --repetitions --pan-samples --pan-seconds --amp-min --amp-max
                  --threshold --peaks --quality --rate '

  local command= word
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    if [[ " $commands " == *" $word "* ]]; then
      command=$word
      break
    fi
  done

  if [[ -n $command && -n $prev && -n ${choices[$prev]+set} ]]; then
    mapfile -t COMPREPLY < <(compgen -W "${choices[$prev]}" -- "$cur")
    return
  fi
  if [[ -n $command && $numbers == *" $prev "* ]]; then
    COMPREPLY=()
    compopt +o default 2>/dev/null
    return
  fi
  if [[ $cur == -* ]]; then
    # No command yet, no key: an empty subscript is an error in bash.
    mapfile -t COMPREPLY < <(compgen -W "$general ${command:+${options[$command]}}" -- "$cur")
  elif [[ -z $command || $command == help ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
  else
    COMPREPLY=()
  fi
}

complete -o default -F _beatloom_cli beatloom-cli

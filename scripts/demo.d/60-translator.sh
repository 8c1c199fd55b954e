# A worksheet's macro through the real translator, whose windows xdotool works.

word() { printf "\\$(printf %o $(($1 & 255)))\\$(printf %o $(($1 >> 8)))"; }
zeros() { head -c "$1" /dev/zero; }

# A .WK3 file with the given labels from A1 down, and the name \A at A1.
worksheet() {
  local row=0 text
  word 0x00 && word 26 && word 0x1000 && zeros 14 && word 1 && zeros 8
  word 0x09 && word 26 && word 0 && printf '\\A' && zeros 22
  for text in "$@"; do
    word 0x16 && word $((${#text} + 6)) && word $row && word 0 && printf "'%s\\0" "$text"
    row=$((row + 1))
  done
}

labels() { tr '\0' '\n' <"$1" | sed -n "s/^'/    /p"; }

translate_in_place() {
  local title='Calvix Release 4 Macro Translator' seen='' main
  xltool &
  trap "kill $! 2>/dev/null || true" EXIT
  press "$title" space alt+t
  main=$seen
  press WARNING alt+y
  press "$title" Return
  while xdotool getwindowname "${seen##* }" >/dev/null 2>&1; do sleep 0.1; done
  xdotool windowfocus --sync $main key alt+x
  wait $! || (($? == 1))
}

heading "Macro translator: xltool rewrites a worksheet's macro and keeps a backup"
worksheet '{alt}fbnbudget~' '{goto}B2~Total~' '{alt}emfA1..A9{alt "t"}C1~' '{alt}fsnbud' 'get2~' \
  >SAMPLE.WK3
cp SAMPLE.WK3 untouched
echo "The macro \\A before:"
labels SAMPLE.WK3

on_display translate_in_place

echo "and after:"
labels SAMPLE.WK3
grep -qaF '{store "budget2"}' SAMPLE.WK3
cmp SAMPLE.bk3 untouched
show cat XLLOAD.LOG | tr -d '\r'

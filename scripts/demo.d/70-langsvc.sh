heading "Language services: a C program sorts the same words for three locales"
cc -std=c11 -Wall -Werror -I "$root/include" "$root/langsvc/example/sort_words.c" \
  "$bin/langsvc.so" -Wl,-rpath,"$bin" -o sort_words
printf '%s\n' zèbre chico Ärger cuña año Adler Affe | iconv -f UTF-8 -t CP1252 >words.txt
show ./sort_words DE de <words.txt | iconv -f CP1252 -t UTF-8
show ./sort_words ES es <words.txt | iconv -f CP1252 -t UTF-8
show ./sort_words SE sv <words.txt | iconv -f CP1252 -t UTF-8

heading "A host of your own: a C program reads a table through the installed headers and driver"
cmake --install "$root/build/release" --prefix installed >/dev/null
cc -std=c11 -Wall -Werror -I installed/include "$root/docs/read_table.c" -o read_table
installed/bin/qxhost create PARTS NAME:text:10:key QTY:short
printf '%s\n' NAME,QTY nut,12 bolt,7 | installed/bin/qxhost insert PARTS
show ./read_table installed/bin PARTS | tee rows.txt
grep -qx $'nut\t12' rows.txt

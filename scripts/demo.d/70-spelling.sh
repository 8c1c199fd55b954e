heading "Spelling: American English"
echo "Teh commitee will recieve a seperate fone call from paris on the 22th." >letter.txt
show cat letter.txt
show qxhost spell <letter.txt

heading "Spelling: British English"
echo "The colour of the harbor" >letter.txt
show cat letter.txt
show qxhost spell --language 2 <letter.txt

heading "Spelling: French elisions and German compounds"
echo "lhomme parle-t-il de l'écolle" >letter.txt
show cat letter.txt
show qxhost spell --language 3 <letter.txt
echo "Arbeitszimmer Sauerstofflasche Haus-Tür" >letter.txt
show cat letter.txt
show qxhost spell --language 7 <letter.txt

heading "Spelling: American English"
echo "Teh commitee will recieve a seperate fone call from paris on the 22th." >letter.txt
show cat letter.txt
show qxhost spell <letter.txt

heading "Spelling: British English"
echo "The colour of the harbor" >letter.txt
show cat letter.txt
show qxhost spell --language 2 <letter.txt
